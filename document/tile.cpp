#include "document/tile.h"

#include "document/safe_write.h"

void Tile::loadBitmap() {
  Destroy();
  hasbitmap = !Load(path);
}

// The picture file may be the only copy of the user's work: a write that
// fails part way must leave it as it was.
void Tile::saveBitmap() {
  if (hasbitmap) writesafely(path, [this](const char* temporary) { return Save(temporary); });
}
