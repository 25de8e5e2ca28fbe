// Which pixel of a picture Allegro's rotate_sprite puts in each pixel of an
// object's rotation square. Allegro maps the picture row by row: each row
// of the square takes a run of columns, and along the run the picture point
// moves by a fixed step, in 16.16 fixed point. The runs and steps are taken
// from Allegro itself, by handing its own row mapper a row drawer that only
// notes them, so code of our own can read any pixel of the square straight
// from the picture, pixel for pixel as the drawn square holds it, without
// drawing the square.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/tile.h"

struct RotationMap {
  struct Row {
    int first = 0, last = -1;  // the square's columns the picture reaches; none when first > last
    int32_t x = 0, y = 0;      // the picture point at `first`, 16.16
  };
  std::vector<Row> rows;       // one for each row of the square
  int32_t dx = 0, dy = 0;      // the picture point's step from a column to the next, 16.16

  // The picture's column and row that the square's pixel (column, row)
  // shows, for a column within the row's run.
  int column(const Row& r, int at) const { return step(r.x, dx, at - r.first); }
  int row(const Row& r, int at) const { return step(r.y, dy, at - r.first); }

 private:
  // Allegro adds the step once a column in 32-bit arithmetic.
  static int step(int32_t from, int32_t by, int times) {
    const uint32_t sum = static_cast<uint32_t>(from) + static_cast<uint32_t>(by) * static_cast<uint32_t>(times);
    return static_cast<int32_t>(sum) >> 16;
  }
};

// Maps the object's picture into `square`, its rotation square for the frame
// as newrotationsquare (sprite/placement.h) makes it, as rotationsquare
// would draw it; nothing is drawn.
void maprotation(RotationMap& map, const MAS::Bitmap& square, const Tile& t, int frame);
