// The Select tool's state (canvas/tools/select.h): the rectangle of the
// picture a drag marked, and the piece pasted from the clipboard that floats
// over the picture, moved by a drag, until it is put down on the paint
// layer. Neither is part of the document.
#pragma once

#include <optional>

#include "kit/pictures/bitmap.h"

// Picture pixels from (x1, y1) to (x2, y2), both included, x1 <= x2 and
// y1 <= y2.
struct PictureRect {
  int x1, y1, x2, y2;
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// The rectangle between two corners given in any order, cut to a w x h
// picture; nothing when none of it lies inside.
std::optional<PictureRect> rectbetween(int x1, int y1, int x2, int y2, int w, int h);

struct Selection {
  std::optional<PictureRect> area;  // marked, on the picture it was marked on
  MAS::Bitmap piece;                // floating; holds no picture when nothing floats
  int piecex = 0, piecey = 0;       // the piece's top-left pixel, in picture pixels

  bool floating() const { return static_cast<bool>(piece); }
  // The marked area cut to a w x h picture (the selected one may be smaller
  // than the one it was marked on); nothing when none is marked.
  std::optional<PictureRect> areawithin(int w, int h) const;
  // The rectangle the floating piece covers.
  PictureRect piecerect() const;
};
