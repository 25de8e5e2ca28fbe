// The frame strip: each frame of the range is the canvas's own composition
// cut to the export rectangle, side by side; ranges that cannot make a
// picture are refused with a reason.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/placement.h"
#include "commands/strip_export.h"
#include "editor_session.h"
#include "sprite_samples.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }

Rgb At(const MAS::Bitmap& b, int x, int y) {
  const int c = b.GetPixel(x, y);
  return {getr(c), getg(c), getb(c)};
}

// An object whose picture is a side x side square of one colour.
Tile& Square(SpriteDocument& d, int side, Rgb colour) {
  Tile& t = AddPlainObject(d, "square");
  t.Create(side, side);
  t.Clear(makecol(colour.r, colour.g, colour.b));
  t.hasbitmap = true;
  return t;
}

const Rgb kBackground{10, 20, 30};

class StripExport : public EditorSession {
 protected:
  // The strip of the document's objects over the background.
  static void Compose(MAS::Bitmap& strip, const SpriteDocument& d, const ExportRange& range) {
    ASSERT_EQ(stripproblem(range), "");
    ASSERT_TRUE(composestrip(strip, d.tiles.data(), static_cast<int>(d.tiles.size()), range,
                             makecol(kBackground.r, kBackground.g, kBackground.b)));
  }
  static void ExpectPlain(const MAS::Bitmap& b, int x0, int x1) {
    for (int y = 0; y < b.h(); ++y)
      for (int x = x0; x < x1; ++x) ASSERT_EQ(At(b, x, y), kBackground) << "pixel " << x << "," << y;
  }
};

// Frames 2 to 5 cut from x -20 to 19 and y -30 to 29: objects moving,
// turning, stretching and flipping over the rectangle's edges, one hidden
// in one frame, compared with the 400 x 300 canvas, whose origin is at its
// centre.
TEST_F(StripExport, EachFrameIsTheCanvasCompositionCutToTheRectangle) {
  SpriteDocument d;
  Tile& mover = Square(d, 10, {200, 0, 0});
  Tile& turner = AddPlainObject(d, "turner");
  GivePicture(turner, 30, 6);
  Tile& hider = Square(d, 8, {0, 0, 250});
  for (int f = 0; f < kFrames; ++f) {
    mover.x[f] = static_cast<int16_t>(3 * f - 22);
    mover.y[f] = static_cast<int16_t>(f - 30);
    turner.x[f] = 15;
    turner.y[f] = 25;
    turner.angle[f] = static_cast<uint8_t>(10 * f);
    turner.stretch[f] = static_cast<uint8_t>(50 + 10 * f);
    turner.flip[f] = f % 2;
    hider.x[f] = -5;
    hider.visible[f] = f != 3;
  }
  MAS::Bitmap strip;
  Compose(strip, d, ExportRange{20, 30, -20, -30, 2, 5});
  ASSERT_EQ(strip.w(), 160);
  ASSERT_EQ(strip.h(), 60);
  MAS::Bitmap canvas(400, 300);
  const FrameView plain{makecol(kBackground.r, kBackground.g, kBackground.b), false, false, 0, false, 0, 0, 0, 0};
  for (int f = 2; f <= 5; ++f) {
    SCOPED_TRACE(testing::Message() << "frame " << f);
    composeframe(canvas, d.tiles.data(), 3, f, 200, 150, plain);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 40; ++x)
        ASSERT_EQ(At(strip, (f - 2) * 40 + x, y), At(canvas, 180 + x, 120 + y)) << "pixel " << x << "," << y;
  }
}

TEST_F(StripExport, ObjectsStayInsideTheirFrame) {
  SpriteDocument d;
  Tile& t = Square(d, 20, {0, 200, 0});
  t.x[0] = 18;  // mostly beyond the right edge, x 19
  t.visible[1] = 0;
  MAS::Bitmap strip;
  Compose(strip, d, ExportRange{-20, -30, 20, 30, 0, 1});
  EXPECT_EQ(At(strip, 39, 30), (Rgb{0, 200, 0}));
  ExpectPlain(strip, 40, 80);
}

TEST_F(StripExport, FramesWithoutObjectsArePlainBackground) {
  SpriteDocument empty;
  MAS::Bitmap one;
  Compose(one, empty, ExportRange{-3, -4, 3, 4, 7, 7});
  EXPECT_EQ(one.w(), 6);  // a single frame
  EXPECT_EQ(one.h(), 8);
  ExpectPlain(one, 0, 6);

  SpriteDocument hidden;
  Square(hidden, 4, {255, 255, 255}).visible[0] = 0;
  AddPlainObject(hidden, "no picture");
  MAS::Bitmap plain;
  Compose(plain, hidden, ExportRange{-3, -4, 3, 4, 0, 0});
  ExpectPlain(plain, 0, 6);
}

// A 10 x 10 picture turns in a 14 x 14 square and lands centred on its
// place at stretch 100; at stretch 1 it shrinks to nothing.
TEST_F(StripExport, ObjectsArePlacedByTheirCentre) {
  SpriteDocument d;
  Tile& t = Square(d, 10, {250, 250, 0});
  t.x[0] = t.x[1] = 4;
  t.y[0] = t.y[1] = -2;
  t.stretch[1] = 1;
  MAS::Bitmap strip;
  Compose(strip, d, ExportRange{-20, -30, 20, 30, 0, 1});
  const int cx = 4 + 20, cy = -2 + 30;
  EXPECT_EQ(At(strip, cx - 5, cy - 5), (Rgb{250, 250, 0}));
  EXPECT_EQ(At(strip, cx + 4, cy + 4), (Rgb{250, 250, 0}));
  EXPECT_EQ(At(strip, cx - 6, cy), kBackground);
  EXPECT_EQ(At(strip, cx + 5, cy), kBackground);
  ExpectPlain(strip, 40, 80);
}

TEST_F(StripExport, RangesThatMakeNoPictureAreRefused) {
  struct Case {
    const char* what;
    ExportRange range;
    std::string problem;
  } cases[] = {
      {"inverted frames", {-20, -30, 20, 30, 5, 4}, "Start position is higher than end position!"},
      {"frame 256", {-20, -30, 20, 30, 250, 256}, "The export frames lie outside 0 to 255."},
      {"frame -1", {-20, -30, 20, 30, -1, 3}, "The export frames lie outside 0 to 255."},
      {"no rectangle", {0, 0, 0, 0, 0, 0}, "The export rectangle has no width or height."},
      {"no width", {5, -30, 5, 30, 0, 0}, "The export rectangle has no width or height."},
      {"no height", {-20, 7, 20, 7, 0, 0}, "The export rectangle has no width or height."},
      {"far out", {-20, -30, 20, (1 << 30) + 1, 0, 0}, "The export rectangle lies too far from the origin."},
      {"beyond 64 M pixels", {0, 0, 4096, 1024, 0, 16}, "The strip would be 69632 x 1024 pixels, more than 64 M pixels."},
      {"64 M pixels", {0, 0, 4096, 1024, 0, 15}, ""},
      {"one frame", {-20, -30, 20, 30, 255, 255}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(stripproblem(c.range), c.problem) << c.what;
}

}  // namespace
