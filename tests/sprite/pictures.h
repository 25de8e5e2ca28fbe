// Allegro without a display, at 32 bits, and small objects to compose: what
// the tests of placement and composition need, without the editor around.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "sprite/tile.h"

class AllegroMemory : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
};

// An object as NEW OBJECT makes it (at the origin, angle 0, stretch 100,
// visible, not flipped in every frame) with a w x h picture of one colour.
std::unique_ptr<Tile> MakeTile(int w, int h, int r, int g, int b);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c);
Rgb PixelAt(const MAS::Bitmap& b, int x, int y);

// The first pixel where two pictures differ, in words, or "" when they are
// the same.
std::string FirstDifference(const MAS::Bitmap& got, const MAS::Bitmap& want);
