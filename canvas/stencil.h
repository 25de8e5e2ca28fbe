// Which pixels of the picture a paint tool covers. Every tool but the Pen
// makes a stencil and lays it down in the paint colour, so that the paint
// layer and the pink mask take exactly the same pixels, and the canvas shows
// a drag in progress by the very stencil its release lays down.
#pragma once

#include <memory>

#include "kit/pictures/bitmap.h"

struct BITMAP;

struct Stencil {
  struct Free {
    void operator()(BITMAP* cells) const;
  };
  std::unique_ptr<BITMAP, Free> cells;  // 8 bits a pixel, nonzero where covered; null when nothing is
  int x = 0, y = 0;                     // where its top-left pixel lies on the picture

  explicit operator bool() const { return static_cast<bool>(cells); }
};

// An uncovered stencil over the part of a w x h picture between two corners
// given in any order, both included; it holds nothing when that part is
// empty.
Stencil stencilbetween(int x1, int y1, int x2, int y2, int w, int h);

// Paints the covered pixels on the paint layer in `color`, or marks them on
// the pink mask when `color` is the mask colour.
void paintstencil(const Stencil& stencil, int color);

// Draws the covered pixels in `color` on `target`, where the picture's
// top-left pixel lies at (x, y).
void drawstencil(MAS::Bitmap& target, const Stencil& stencil, int x, int y, int color);
