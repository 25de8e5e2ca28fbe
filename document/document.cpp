#include "document/document.h"

Tile* tile[256];
uint8_t tiles = 0;
uint8_t frame = 0;
ExportRange exrange;
FrameBoard* board = nullptr;
std::string documentpath;
