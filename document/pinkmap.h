// The pink mask: one byte per pixel of the picture being touched up, set
// where a paint tool ran in the mask colour. MERGE turns the marked pixels of
// the picture into the mask colour, so they vanish wherever it is drawn.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kit/pictures/bitmap.h"

struct BITMAP;

class Pinkmap {
 public:
  unsigned char* data;  // w x h cells, row-major; 1 marked, 0 not; null before the first size
  int w;
  int h;
  uint64_t serial;      // what the cells hold, as MAS::Bitmap::Serial() names a picture's pixels

  // Replaces the cells by width x height unmarked ones. Without the memory
  // for them (64 MB for the largest picture) it keeps no cells at all, 0 x
  // 0, so that nothing is marked, and returns false.
  bool size(int width, int height);
  // Unmarks every cell.
  void clear();
  // Marks the straight line between the two points, both ends included, as
  // Allegro's do_line walks it; points outside the mask are left out.
  void Line(int x1, int y1, int x2, int y2);
  // Sets to `value` (1 marked, 0 not) every cell under a nonzero pixel of
  // `cells`, an 8-bit bitmap laid with its top-left corner on cell (x, y);
  // what it covers outside the mask is left out.
  void mark(BITMAP* cells, int x, int y, unsigned char value);
  // Puts `color` on target at (x + i, y + j) for every marked cell (i, j).
  void draw(MAS::Bitmap* target, int x, int y, int color);
};

// The one mask, empty until single-bitmap mode first draws or paints.
extern Pinkmap pinkmap;

// Where size() gets its cells: `count` unmarked ones, or null when there is
// no memory for them. Tests put in one that fails.
extern unsigned char* (*newcells)(std::size_t count);

// do_line's callback: marks cell (x, y) of pinkmap when it lies inside.
// The bitmap and the value are do_line's and go unused; do_line passes no
// pointer of ours, which is why the mask it marks is the global one.
void pixel(BITMAP* unused, int x, int y, int value);
