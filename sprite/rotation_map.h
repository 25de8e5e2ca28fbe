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
  // The picture point's step from a column to the next, 16.16. Allegro
  // adds it once a column in 32-bit arithmetic: the point at column `at`
  // of a row is (x + dx * (at - first), y + dy * (at - first)), each taken
  // modulo 2^32 and shifted right by 16 as a signed number.
  int32_t dx = 0, dy = 0;
};

// Maps the object's picture into `square`, its rotation square for the frame
// as newrotationsquare (sprite/placement.h) makes it, as rotationsquare
// would draw it; nothing is drawn.
void maprotation(RotationMap& map, const MAS::Bitmap& square, const Tile& t, int frame);
