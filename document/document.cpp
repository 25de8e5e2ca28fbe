#include "document/document.h"

#include <algorithm>
#include <utility>

Tile* tile[256];
uint8_t tiles = 0;
std::array<std::string, 256> objectnames;
std::array<std::string, kFrames> framenames;
uint8_t frame = 0;
ExportRange exrange;
FrameBoard* board = nullptr;
std::string documentpath;

void insertobject(int at, Tile* t, const std::string& name) {
  for (int i = tiles; i > at; --i) {
    tile[i] = tile[i - 1];
    objectnames[i] = std::move(objectnames[i - 1]);
  }
  tile[at] = t;
  objectnames[at] = name;
  ++tiles;
}

void removeobject(int at) {
  delete tile[at];
  --tiles;
  for (int i = at; i < tiles; ++i) {
    tile[i] = tile[i + 1];
    objectnames[i] = std::move(objectnames[i + 1]);
  }
  tile[tiles] = nullptr;
  objectnames[tiles].clear();
}

void swapobjects(int a, int b) {
  std::swap(tile[a], tile[b]);
  std::swap(objectnames[a], objectnames[b]);
}

void removeallobjects() {
  for (int i = 0; i < tiles; ++i) {
    delete tile[i];
    tile[i] = nullptr;
    objectnames[i].clear();
  }
  tiles = 0;
}

void numberframes() {
  for (int f = 0; f < kFrames; ++f) framenames[f] = std::to_string(f);
}
