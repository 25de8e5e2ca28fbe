/*
 * Keeps the mask's cells and changes them by whole replacement, clearing, lines and stamped
 * shapes. Each of these methods takes a new serial at its end, so a holder of the old number can
 * tell that the cells may have changed.
 */
#include "document/pinkmap.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// The empty parentheses set the cells to zero; nothrow gives null instead of an exception.
unsigned char* unmarkedcells(std::size_t count) { return new (std::nothrow) unsigned char[count](); }

}  // namespace

Pinkmap pinkmap;
unsigned char* (*newcells)(std::size_t count) = unmarkedcells;

// The cells are made, without throwing, before the old ones go: the mask
// never points at freed cells, nor claims a size its cells lack.
bool Pinkmap::size(int width, int height) {
  unsigned char* cells = newcells(static_cast<std::size_t>(width) * height);
  delete[] data;
  data = cells;
  // Without cells both sizes are 0, so the loops in draw and mark and the test in pixel reach no
  // cell and need no null check.
  w = cells ? width : 0;
  h = cells ? height : 0;
  serial = MAS::NewSerial();
  return cells != nullptr;
}

void Pinkmap::clear() {
  if (data) std::memset(data, 0, static_cast<size_t>(w) * h);
  serial = MAS::NewSerial();
}

void Pinkmap::Line(int x1, int y1, int x2, int y2) {
  do_line(nullptr, x1, y1, x2, y2, 0, pixel);
  serial = MAS::NewSerial();
}

void Pinkmap::mark(BITMAP* cells, int x, int y, unsigned char value) {
  // Cuts the stamp to the mask, in the stamp's own coordinates. On a mask 100 wide, a stamp 16
  // wide at x = -3 uses columns 3 to 15, and at x = 90 columns 0 to 9.
  const int left = std::max(0, -x), top = std::max(0, -y);
  const int right = std::min(cells->w, w - x), bottom = std::min(cells->h, h - y);
  for (int j = top; j < bottom; ++j) {
    const unsigned char* row = cells->line[j];
    unsigned char* cell = data + static_cast<size_t>(y + j) * w + x;
    for (int i = left; i < right; ++i)
      if (row[i]) cell[i] = value;
  }
  serial = MAS::NewSerial();
}

void Pinkmap::draw(MAS::Bitmap* target, int x, int y, int color) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i)
      if (data[static_cast<size_t>(j) * w + i]) target->PutPixel(x + i, y + j, color);
}

void pixel(BITMAP*, int x, int y, int) {
  // Leaves the serial alone: Line renews it once, after the whole walk.
  if (x >= 0 && x < pinkmap.w && y >= 0 && y < pinkmap.h) pinkmap.data[static_cast<size_t>(y) * pinkmap.w + x] = 1;
}
