/*
 * Reads picture files into a Bitmap and saves them through Allegro's loader and saver, telling a
 * missing file from an undecodable one.
 */
#include <allegro.h>
#include <sys/stat.h>

#include "kit/bitmap.h"

namespace MAS {

Error Bitmap::Load(const char* path) {
  Destroy();
  struct stat st;
  if (!path || stat(path, &st) != 0) return Error::NO_FILE;
  PALETTE pal = {};
  BITMAP* b = load_bitmap(path, pal);
  if (!b) return Error::LOAD_FILE;
  Adopt(b);
  return Error::NONE;
}

bool Bitmap::Save(const char* path) const { return bmp_ && save_bitmap(path, bmp_, nullptr) == 0; }

}  // namespace MAS
