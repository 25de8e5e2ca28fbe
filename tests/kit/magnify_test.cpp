// Magnifying a part of a picture by a whole factor, at each colour depth the
// kit's screen may have: every pixel of the part becomes a square of its own
// colour at the part's place times the factor, and nothing else is touched.
#include "kit/magnify.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include "kit_session.h"

namespace {

class MagnifyTest : public KitSession {};

struct Sample {
  int r, g, b;
};

// Each pixel of the 5 x 4 fixture has a colour of its own; none is the
// marker's green.
Sample FixturePixel(int x, int y) { return {40 * x + 8, 48 * y + 16, 200 - 24 * x - 8 * y}; }
const Sample kMarker{0, 255, 0};

Sample ReadPixel(BITMAP* b, int x, int y) {
  const int depth = bitmap_color_depth(b);
  const int c = getpixel(b, x, y);
  return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}

bool operator==(const Sample& a, const Sample& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

TEST_F(MagnifyTest, EachPixelOfThePartBecomesASquareOfItsColour) {
  const MAS::Rect parts[] = {{0, 0, 5, 4}, {1, 1, 3, 2}, {4, 3, 1, 1}, {2, 0, 0, 4}};
  for (int depth : {16, 24, 32}) {
    BITMAP* from = create_bitmap_ex(depth, 5, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x) {
        const Sample s = FixturePixel(x, y);
        putpixel(from, x, y, makecol_depth(depth, s.r, s.g, s.b));
      }
    for (int scale : {1, 2, 3}) {
      for (const MAS::Rect& part : parts) {
        SCOPED_TRACE(testing::Message() << "depth " << depth << ", scale " << scale << ", part " << part.x << ","
                                        << part.y << " " << part.w << "x" << part.h);
        BITMAP* to = create_bitmap_ex(depth, 5 * scale, 4 * scale);
        clear_to_color(to, makecol_depth(depth, kMarker.r, kMarker.g, kMarker.b));
        const Sample marker = ReadPixel(to, 0, 0);
        MAS::Magnify(from, to, scale, part);
        int wrong = 0;
        for (int y = 0; y < to->h; ++y) {
          for (int x = 0; x < to->w; ++x) {
            const bool inside = x / scale >= part.x && x / scale < part.x + part.w && y / scale >= part.y &&
                                y / scale < part.y + part.h;
            const Sample want = inside ? ReadPixel(from, x / scale, y / scale) : marker;
            if (!(ReadPixel(to, x, y) == want)) ++wrong;
          }
        }
        EXPECT_EQ(wrong, 0);
        destroy_bitmap(to);
      }
    }
    destroy_bitmap(from);
  }
}

}  // namespace
