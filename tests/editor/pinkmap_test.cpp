// The pink mask: sized, marked along Allegro's lines, drawn and cleared.
#include "document/pinkmap.h"

#include <allegro.h>

#include "pictures.h"

namespace {

// Checks the one global pinkmap, whose cells lie row by row in data, cell (x, y) at y * w + x.
// SetUp sizes it to 10 by 10 before each test, which also drops the marks of the test before.
class Mask : public AllegroMemory {
 protected:
  void SetUp() override { pinkmap.size(10, 10); }
  static bool Marked(int x, int y) { return pinkmap.data[y * pinkmap.w + x] != 0; }
};

TEST_F(Mask, ALineOffTheMaskMarksOnlyItsCellsInside) {
  pinkmap.Line(-5, 3, 2, 3);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(Marked(x, y), y == 3 && x <= 2) << x << ", " << y;
}

TEST_F(Mask, ALineMarksBothEndsAndADiagonalBetween) {
  pinkmap.Line(9, 0, 0, 9);
  for (int i = 0; i < 10; ++i) EXPECT_TRUE(Marked(9 - i, i)) << i;
  EXPECT_FALSE(Marked(0, 0));
  // A line with equal ends still marks its one cell.
  pinkmap.Line(4, 4, 4, 4);
  EXPECT_TRUE(Marked(4, 4));
}

TEST_F(Mask, DrawPutsTheColourOnMarkedCellsOnlyAndClearUnmarksThem) {
  pinkmap.Line(1, 1, 3, 1);
  MAS::Bitmap target(20, 20);
  target.Clear(MAS::Color(0, 0, 0));
  // The offset is added to each cell: (1, 1) lands on pixel (6, 7) and (3, 1) on (8, 7).
  pinkmap.draw(&target, 5, 6, makecol(255, 0, 255));
  EXPECT_EQ(PixelAt(target, 6, 7), (Rgb{255, 0, 255}));
  EXPECT_EQ(PixelAt(target, 8, 7), (Rgb{255, 0, 255}));
  EXPECT_EQ(PixelAt(target, 9, 7), (Rgb{0, 0, 0}));
  EXPECT_EQ(PixelAt(target, 6, 6), (Rgb{0, 0, 0}));
  // Cell (2, 1) lands on (0, 0), while (1, 1) falls at x = -1, off the target.
  pinkmap.draw(&target, -2, -1, makecol(0, 255, 0));  // clipped, not written outside
  EXPECT_EQ(PixelAt(target, 0, 0), (Rgb{0, 255, 0}));

  pinkmap.clear();
  for (int i = 0; i < 100; ++i) EXPECT_EQ(pinkmap.data[i], 0);
}

TEST_F(Mask, SizeReplacesTheCellsByUnmarkedOnes) {
  pinkmap.Line(0, 0, 9, 9);
  pinkmap.size(3, 2);
  EXPECT_EQ(pinkmap.w, 3);
  EXPECT_EQ(pinkmap.h, 2);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(pinkmap.data[i], 0);
  // Clipped to the new width of 3, so x = 2 is the last cell marked.
  pinkmap.Line(0, 1, 5, 1);
  EXPECT_TRUE(Marked(2, 1));
}

TEST_F(Mask, WithoutMemoryForItsCellsItKeepsNoneAndMarksNothing) {
  pinkmap.Line(0, 0, 9, 9);
  unsigned char* (*const kept)(std::size_t) = newcells;
  newcells = [](std::size_t) -> unsigned char* { return nullptr; };
  const bool sized = pinkmap.size(400, 300);
  // Put back before any check, as later calls to size need real memory.
  newcells = kept;
  EXPECT_FALSE(sized);
  EXPECT_EQ(pinkmap.data, nullptr);
  EXPECT_EQ(pinkmap.w, 0);
  EXPECT_EQ(pinkmap.h, 0);
  // With no cells, Line, clear and draw must each do nothing.
  pinkmap.Line(0, 0, 9, 9);
  pinkmap.clear();
  MAS::Bitmap target(20, 20);
  target.Clear(MAS::Color(0, 0, 0));
  pinkmap.draw(&target, 0, 0, makecol(255, 0, 255));
  EXPECT_EQ(PixelAt(target, 5, 5), (Rgb{0, 0, 0}));
  EXPECT_TRUE(pinkmap.size(3, 2));
  EXPECT_EQ(pinkmap.w, 3);
}

}  // namespace
