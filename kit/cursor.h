// A mouse cursor of a skin: a small picture drawn over the screen with its
// hot spot at the pointer. A skin describes each one as rows of text in the
// section named after the cursor (see ReadCursor).
#pragma once

#include "kit/pictures/bitmap.h"

struct BITMAP;

namespace MAS {

struct Cursor {
  Bitmap shape;  // mask colour is transparent
  int hot_x = 0;
  int hot_y = 0;

  // With the hot spot at x, y.
  void Draw(BITMAP* onto, int x, int y) const;
};

// Reads the cursor drawn in `section` of the current configuration file:
// rows "row0", "row1", ... each between double quotes, which keep its
// leading spaces (Allegro's reader drops them from a bare value); '#' is
// black, '.' white, anything else transparent; the hot spot is at "hot_x",
// "hot_y". False when the section has no rows.
bool ReadCursor(const char* section, Cursor& cursor);

}  // namespace MAS
