// Where objects land, and what a composed frame shows, pixel by pixel.
#include "sprite/frame_composer.h"
#include "sprite/placement.h"

#include <allegro.h>

#include <climits>
#include <vector>

#include "pictures.h"

namespace {

class Placing : public AllegroMemory {};

// An object's x, y and stretch, and what placement must make of them. `side` is the picture's
// diagonal, cut to a whole number; `width` is that side at the given stretch; `left` and `top` lie
// half the width back from x, y, truncated toward zero. For 30 x 40 the diagonal is 50, stretch
// 116 makes it 58, and the corner is -29.
struct PlacementCase {
  int w, h, stretch, x, y;
  int side, width, left, top;
};

TEST_F(Placing, SizesAndCornersTruncateInExtendedPrecision) {
  const PlacementCase cases[] = {
      {10, 10, 100, 0, 0, 14, 14, -7, -7},
      {10, 10, 100, -7, 5, 14, 14, -14, -2},
      {11, 10, 200, 3, 0, 14, 28, -11, -14},
      {1, 1, 100, 0, 0, 1, 1, 0, 0},         // -0.5 truncates to 0
      {10, 10, 0, 20, 20, 14, 0, 20, 20},    // nothing to draw
      // Double precision gives the second figure in each of these.
      {60, 80, 29, 0, 0, 100, 29, -14, -14},   // 28 wide in double
      {30, 40, 116, 0, 0, 50, 58, -29, -29},   // 57 wide, corner -28
      {30, 40, 106, 0, 0, 50, 52, -26, -26},   // 53 wide
      {45, 60, 168, 0, 0, 75, 125, -62, -62},  // 126 wide, corner -63
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at stretch " << c.stretch);
    auto t = MakeTile(c.w, c.h, 255, 0, 0);
    // Only frame 3 is changed. The other frames keep stretch 100 at the origin, so reading the
    // wrong frame gives wrong figures in most cases.
    t->stretch[3] = static_cast<uint8_t>(c.stretch);
    t->x[3] = static_cast<int16_t>(c.x);
    t->y[3] = static_cast<int16_t>(c.y);
    Placement p = placement(*t, 3);
    EXPECT_EQ(p.side, c.side);
    EXPECT_EQ(p.width, c.width);
    // The object is drawn as a square, so the height is checked against the expected width.
    EXPECT_EQ(p.height, c.width);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.top, c.top);
  }
}

// The values go by position, so a field added to FrameView or moved within it must be followed
// here. A function and not a constant, because makecol needs the colour depth that the suite's
// setup chooses.
FrameView PlainView() { return FrameView{makecol(0, 0, 0), false, false, 0, false, 0, 0, 0, 0}; }

struct PixelCase {
  int x, y;
  Rgb want;
};

void ExpectPixels(const MAS::Bitmap& b, const std::vector<PixelCase>& cases) {
  for (const PixelCase& c : cases) EXPECT_EQ(PixelAt(b, c.x, c.y), c.want) << "at " << c.x << ", " << c.y;
}

const Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kWhite{255, 255, 255};

TEST_F(Placing, ATenPixelSquareAtTheOriginCoversItsTenPixels) {
  auto t = MakeTile(10, 10, 255, 0, 0);
  const Tile* objects[] = {t.get()};
  MAS::Bitmap comp(400, 300);
  // After the canvas come the objects and their count, the frame to show, and the canvas point
  // where the frame's origin lies. The 14-pixel rotation square starts at 193; the picture sits 2
  // pixels inside it, at columns 195 to 204, and the pixels just beyond must stay background.
  composeframe(comp, objects, 1, 0, 200, 150, PlainView());
  ExpectPixels(comp, {{195, 145, kRed}, {204, 154, kRed}, {195, 154, kRed}, {204, 145, kRed},
                      {194, 150, kBlack}, {205, 150, kBlack}, {200, 144, kBlack}, {200, 155, kBlack}});
}

TEST_F(Placing, StretchZeroDrawsNothing) {
  auto t = MakeTile(10, 10, 255, 0, 0);
  t->stretch[0] = 0;
  const Tile* objects[] = {t.get()};
  MAS::Bitmap comp(400, 300);
  composeframe(comp, objects, 1, 0, 200, 150, PlainView());
  for (int y = 140; y < 160; ++y)
    for (int x = 190; x < 210; ++x) ASSERT_EQ(PixelAt(comp, x, y), kBlack) << x << ", " << y;
}

// A picture of four coloured quarters shows where its corners went.
std::unique_ptr<Tile> Quarters() {
  // The quarter at the top left keeps the red that MakeTile fills in; Rectfill includes both
  // corners, so each quarter is 5 x 5.
  auto t = MakeTile(10, 10, 255, 0, 0);
  t->Rectfill(5, 0, 9, 4, MAS::Color(0, 255, 0));
  t->Rectfill(0, 5, 4, 9, MAS::Color(0, 0, 255));
  t->Rectfill(5, 5, 9, 9, MAS::Color(255, 255, 255));
  return t;
}

TEST_F(Placing, FlipTurnsThePictureUpsideDownBeforeItIsRotated) {
  struct Case {
    int angle, flip;
    Rgb topleft, topright, bottomleft, bottomright;
  };
  // A full turn is 256 steps. Angle 64 with flip shows the order: flipping first gives blue, white
  // over red, green, and the clockwise quarter turn makes that red, blue over green, white.
  // Rotating first would end in white, green over blue, red.
  const Case cases[] = {
      {0, 0, kRed, kGreen, kBlue, kWhite},
      {0, 1, kBlue, kWhite, kRed, kGreen},
      {64, 0, kBlue, kRed, kWhite, kGreen},  // a quarter turn, clockwise on the screen
      {64, 1, kRed, kBlue, kGreen, kWhite},
      {128, 0, kWhite, kBlue, kGreen, kRed},
  };
  auto t = Quarters();
  const Tile* objects[] = {t.get()};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "angle " << c.angle << ", flip " << c.flip);
    t->angle[0] = static_cast<uint8_t>(c.angle);
    t->flip[0] = static_cast<uint8_t>(c.flip);
    MAS::Bitmap comp(400, 300);
    composeframe(comp, objects, 1, 0, 200, 150, PlainView());
    // Each sample is the middle of a 5 x 5 quarter, such as column 197 of 195 to 199, so a pixel's
    // shift at the edges by the rotation does not matter.
    ExpectPixels(comp, {{197, 147, c.topleft}, {202, 147, c.topright}, {197, 152, c.bottomleft},
                        {202, 152, c.bottomright}});
  }
}

TEST_F(Placing, LaterObjectsCoverEarlierOnesAndHiddenOrPicturelessOnesAreSkipped) {
  auto under = MakeTile(10, 10, 255, 0, 0);
  auto over = MakeTile(4, 4, 0, 255, 0);
  auto hidden = MakeTile(6, 6, 0, 0, 255);
  hidden->visible[2] = 0;
  auto pictureless = MakeTile(8, 8, 255, 255, 255);
  // The white picture itself stays and only the flag is cleared. Being last in the list, it would
  // cover the centre if it were drawn.
  pictureless->hasbitmap = false;
  const Tile* objects[] = {under.get(), over.get(), hidden.get(), pictureless.get()};
  MAS::Bitmap comp(400, 300);
  composeframe(comp, objects, 4, 2, 200, 150, PlainView());
  ExpectPixels(comp, {{200, 150, kGreen}, {198, 148, kGreen}, {197, 150, kRed}, {196, 146, kRed}, {204, 154, kRed}});

  // In another frame the hidden one shows, over the others.
  composeframe(comp, objects, 4, 3, 200, 150, PlainView());
  ExpectPixels(comp, {{200, 150, kBlue}, {197, 150, kBlue}, {196, 146, kRed}});
}

TEST_F(Placing, OnionSkinShowsThePreviousFrameAtTheSlidersAlpha) {
  auto t = MakeTile(10, 10, 255, 0, 0);
  t->x[0] = -50;  // frame 0 on the left, frame 1 on the right
  t->x[1] = 50;
  const Tile* objects[] = {t.get()};
  struct Case {
    int frame, transparency;
    bool onion;
    int min_red, max_red;  // at frame 0's place
  };
  // Over black, the red left at frame 0's place is the alpha itself: 128 gives about 128. The
  // ranges leave a few steps for rounding in the blend.
  const Case cases[] = {
      {1, 255, true, 250, 255},  // almost opaque
      {1, 128, true, 125, 130},
      {1, 0, true, 0, 0},        // invisible
      {1, 255, false, 0, 0},     // not ticked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "alpha " << c.transparency << (c.onion ? ", ticked" : ""));
    FrameView view = PlainView();
    view.onionskin = c.onion;
    view.transparency = c.transparency;
    MAS::Bitmap comp(400, 300);
    composeframe(comp, objects, 1, c.frame, 200, 150, view);
    Rgb onion = PixelAt(comp, 150, 150);
    EXPECT_GE(onion.r, c.min_red);
    EXPECT_LE(onion.r, c.max_red);
    EXPECT_EQ(onion.g, 0);
    EXPECT_EQ(PixelAt(comp, 250, 150), kRed);  // the frame itself, drawn over it
  }
}

TEST_F(Placing, FrameZeroHasNoOnionSkin) {
  auto t = MakeTile(10, 10, 255, 0, 0);
  // If the frame before 0 were taken as 255, by wrapping round, the object would show at 200 - 50
  // = 150.
  t->x[255] = -50;  // the last frame is not the one before frame 0
  const Tile* objects[] = {t.get()};
  FrameView view = PlainView();
  view.onionskin = true;
  view.transparency = 255;
  MAS::Bitmap comp(400, 300);
  composeframe(comp, objects, 1, 0, 200, 150, view);
  EXPECT_EQ(PixelAt(comp, 150, 150), kBlack);
  EXPECT_EQ(PixelAt(comp, 200, 150), kRed);
}

TEST_F(Placing, CrosshairAndExportRectangleAreDrawnInFrameCoordinates) {
  FrameView view = PlainView();
  view.background = makecol(10, 20, 30);
  view.crosshair = true;
  view.exportrect = true;
  view.x1 = 20;  // drawn right to left: the corners are taken as they are
  view.y1 = 8;
  view.x2 = -10;
  view.y2 = -5;
  const Rgb back{10, 20, 30};
  MAS::Bitmap comp(400, 300);
  // With the origin at 203, 140 the rectangle's edges fall on columns 193 and 223 and rows 135 and
  // 148. Only the outline is drawn, so 210, 145 inside it stays background, as do the pixels one
  // beside each line of the crosshair, which runs the full canvas.
  composeframe(comp, nullptr, 0, 0, 203, 140, view);
  ExpectPixels(comp, {{203, 0, kWhite}, {203, 299, kWhite}, {0, 140, kWhite}, {399, 140, kWhite},
                      {193, 145, kWhite}, {223, 135, kWhite}, {210, 135, kWhite}, {210, 148, kWhite},
                      {193, 140, kWhite}, {210, 145, back}, {202, 10, back}, {10, 141, back}});

  view.crosshair = false;
  // With both corners equal, the rectangle shrinks to the single pixel at the origin.
  view.x1 = view.y1 = view.x2 = view.y2 = 0;
  composeframe(comp, nullptr, 0, 0, 200, 150, view);
  ExpectPixels(comp, {{200, 150, kWhite}, {201, 150, back}, {200, 151, back}, {199, 149, back}});
}

// A sprite file may hold any corners; the edges that reach the canvas show.
TEST_F(Placing, AnExportRectangleReachingTheEndsOfIntShowsItsEdgesInView) {
  // Adding the origin to INT_MAX does not fit an int. The two horizontal edges, at rows 145 and
  // 158, must still cross the whole canvas, while the vertical ones lie far outside it and leave
  // row 150 black at both ends.
  FrameView view = PlainView();
  view.exportrect = true;
  view.x1 = INT_MIN;
  view.y1 = -5;
  view.x2 = INT_MAX;
  view.y2 = 8;
  MAS::Bitmap comp(400, 300);
  composeframe(comp, nullptr, 0, 0, 200, 150, view);
  ExpectPixels(comp, {{0, 145, kWhite}, {399, 145, kWhite}, {0, 158, kWhite}, {399, 158, kWhite},
                      {0, 150, kBlack}, {399, 150, kBlack}});
}

TEST_F(Placing, AnObjectWhoseSquareCannotBeMadeIsLeftOutOfThatDraw) {
  // 40000 pixels long: its rotation square would need 6.4 GB.
  auto huge = MakeTile(40000, 1, 0, 0, 255);
  auto small = MakeTile(10, 10, 255, 0, 0);
  // The huge object comes after the small one, so the red pixel shows that failing to draw it
  // leaves what was already drawn.
  const Tile* objects[] = {small.get(), huge.get()};
  MAS::Bitmap comp(400, 300);
  composeframe(comp, objects, 2, 0, 200, 150, PlainView());
  EXPECT_EQ(PixelAt(comp, 200, 150), kRed);
  MAS::Bitmap square;
  // Failure is reported by the return value and also leaves the bitmap empty.
  EXPECT_FALSE(rotationsquare(square, *huge, 0));
  EXPECT_FALSE(square);
}

}  // namespace
