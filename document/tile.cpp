#include "document/tile.h"

void Tile::loadBitmap() {
  Destroy();
  hasbitmap = !Load(path);
}

void Tile::saveBitmap() {
  if (hasbitmap) Save(path);
}
