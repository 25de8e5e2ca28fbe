/*
 * Lays covered pixels down in one colour: the mask colour goes to the pink mask, any other to the
 * paint layer. A stencil begins blank and clipped to the picture, for its maker to fill.
 */
#include "canvas/stencil.h"

#include <allegro.h>

#include <algorithm>

#include "canvas/paint.h"
#include "document/pinkmap.h"
#include "sprite/mask_color.h"

void Stencil::Free::operator()(BITMAP* cells) const { destroy_bitmap(cells); }

Stencil stencilbetween(int x1, int y1, int x2, int y2, int w, int h) {
  Stencil s;
  // Corners (5, 2) and (-3, 9) on a 4 x 8 picture give columns 0 to 3 and rows 2 to 7, a 4 x 6
  // stencil at (0, 2).
  const int left = std::max(0, std::min(x1, x2)), right = std::min(w - 1, std::max(x1, x2));
  const int top = std::max(0, std::min(y1, y2)), bottom = std::min(h - 1, std::max(y1, y2));
  if (left > right || top > bottom) return s;
  s.cells.reset(create_bitmap_ex(8, right - left + 1, bottom - top + 1));
  if (!s.cells) return s;
  // Allegro leaves a new bitmap's pixels undefined.
  clear_to_color(s.cells.get(), 0);
  s.x = left;
  s.y = top;
  return s;
}

void paintstencil(const Stencil& stencil, int color) {
  if (!stencil) return;
  if (ismaskcolor(color)) {
    pinkmap.mark(stencil.cells.get(), stencil.x, stencil.y, 1);
  } else {
    drawstencil(drawlayer, stencil, 0, 0, color);
  }
}

void drawstencil(MAS::Bitmap& target, const Stencil& stencil, int x, int y, int color) {
  if (!stencil || !target) return;
  // An 8-bit sprite drawn as a character: its nonzero pixels in one colour.
  draw_character_ex(target.Drawable(), stencil.cells.get(), x + stencil.x, y + stencil.y, color, -1);
  target.Changed();
}
