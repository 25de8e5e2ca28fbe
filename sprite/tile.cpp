#include "sprite/tile.h"

#include <cstring>

#include "kit/pictures/picture_file.h"
#include "sprite/safe_write.h"

std::string Tile::loadBitmap() {
  if (!path[0]) return "no file is named";  // no reader's word for that
  MAS::PictureRead read = MAS::ReadPicture(path);
  if (!read.bitmap) return read.failure;
  Adopt(read.bitmap);
  hasbitmap = true;
  return "";
}

// The picture file may be the only copy of the user's work: a write that
// fails part way must leave it as it was.
std::string Tile::saveBitmap() {
  if (!hasbitmap) return "";
  const MAS::PictureFormat format = MAS::PictureFormatOf(path);
  return writesafely(path, [&](const char* temporary) { return MAS::WritePicture(temporary, bmp(), format); });
}

void setcreationvalues(Tile& t) {
  for (int f = 0; f < kFrames; ++f) {
    t.angle[f] = 0;
    t.stretch[f] = 100;
    t.x[f] = 0;
    t.y[f] = 0;
    t.visible[f] = 1;
    t.flip[f] = 0;
  }
  t.hasbitmap = false;
  std::memset(t.path, 0, sizeof t.path);
}
