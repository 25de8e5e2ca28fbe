// The composer keeps layers between calls and paints them its own way;
// whatever changes in between, each call must show what the plain
// composition shows, at 32 bits (where it paints topmost first) and at 16.
#include "sprite/frame_composer.h"

#include <allegro.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pictures.h"
#include "plain_frame.h"
#include "sprite/zoomed_frame.h"

namespace {

// The parameter is the colour depth in bits. Allegro gives a new bitmap the current depth unless
// told otherwise, so it is set before the test body makes any picture, and put back to 32 for the
// tests that do not choose one.
class Composing : public AllegroMemory, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { set_color_depth(GetParam()); }
  void TearDown() override { set_color_depth(32); }
};

// A picture of a few coloured blocks, some of them in the mask colour.
void Paint(Tile& t, std::mt19937& rng, int w, int h) {
  t.Create(w, h);
  t.Clear(MAS::Color(rng() % 256, rng() % 256, rng() % 256));
  for (int i = 0; i < 4; ++i) {
    const int x = rng() % w, y = rng() % h;
    // About one block in three takes 255, 0, 255, the mask colour, so it cuts a hole that whatever
    // lies beneath must show through.
    const MAS::Color c = rng() % 3 == 0 ? MAS::Color(255, 0, 255) : MAS::Color(rng() % 256, rng() % 256, rng() % 256);
    t.Rectfill(x, y, x + static_cast<int>(rng() % 8), y + static_cast<int>(rng() % 8), c);
  }
  t.hasbitmap = true;
}

// Only frames 0 to 3 get a random pose, the same four the random edits move between. The stretch
// runs from 1 to 200 and is never 0.
std::unique_ptr<Tile> RandomTile(std::mt19937& rng) {
  auto t = MakeTile(1, 1, 0, 0, 0);
  Paint(*t, rng, 3 + rng() % 40, 3 + rng() % 40);
  for (int f = 0; f < 4; ++f) {
    // The cast makes the subtraction signed: a draw of 5 gives -155, where unsigned arithmetic
    // would wrap around.
    t->x[f] = static_cast<int16_t>(static_cast<int>(rng() % 320) - 160);
    t->y[f] = static_cast<int16_t>(static_cast<int>(rng() % 240) - 120);
    t->angle[f] = static_cast<uint8_t>(rng() % 256);
    t->stretch[f] = static_cast<uint8_t>(1 + rng() % 200);
    t->flip[f] = static_cast<uint8_t>(rng() % 2);
  }
  return t;
}

// One composer lives through all 600 steps, so whatever it kept from earlier steps is put to the
// test at the next one. The fixed seed starts each run from the same generator state.
TEST_P(Composing, EveryCallAfterRandomEditsMatchesThePlainComposition) {
  std::mt19937 rng(7);
  std::vector<std::unique_ptr<Tile>> owned;
  for (int i = 0; i < 12; ++i) owned.push_back(RandomTile(rng));
  // The 400 x 300 canvas divided by 1, 2, 4 and 8, rounded down: 300 / 8 gives 37.
  const int regions[][2] = {{400, 300}, {200, 150}, {100, 75}, {50, 37}};
  int region = 0, frame = 1, focus = 3, originx = 200, originy = 150;
  FrameView view{makecol(30, 60, 90), true, true, 128, true, -40, -30, 50, 20};

  FrameComposer composer;
  for (int step = 0; step < 600; ++step) {
    std::string edit;
    // This refers to the tile itself, not to its place in the vector, so reordering leaves it
    // valid. The delete case may destroy that tile, so nothing after the switch may use it.
    Tile& some = *owned[rng() % owned.size()];
    // The edit falls on the frame shown or on a neighbour: the one before is the onion skin, the
    // one after may be shown next. At frame 3 it can fall on frame 4, which no step shows.
    const int f = std::max(0, frame - 1 + static_cast<int>(rng() % 3));
    switch (rng() % 14) {
      case 0: edit = "move"; some.x[f] = static_cast<int16_t>(some.x[f] + static_cast<int>(rng() % 21) - 10); break;
      case 1: edit = "turn"; some.angle[f] = static_cast<uint8_t>(rng() % 256); some.flip[f] ^= rng() % 2; break;
      case 2: edit = "stretch"; some.stretch[f] = static_cast<uint8_t>(1 + rng() % 200); break;
      case 3: edit = "show or hide"; some.visible[f] ^= 1; break;
      case 4: edit = "frame"; frame = rng() % 4; break;
      case 5: {
        edit = "paint in place";
        const int x = rng() % some.w(), y = rng() % some.h();
        // The picture is neither destroyed nor created again, only one pixel changes, so a layer
        // kept from before has to be given up because of the content alone.
        some.PutPixel(x, y, MAS::Color(rng() % 256, rng() % 256, rng() % 256));
        break;
      }
      case 6: edit = "new picture"; some.Destroy(); Paint(some, rng, 3 + rng() % 40, 3 + rng() % 40); break;
      // Both draws may pick the same place, and then nothing changes. Otherwise the tiles stay at
      // their addresses and only the painting order differs.
      case 7: edit = "reorder"; std::swap(owned[rng() % owned.size()], owned[rng() % owned.size()]); break;
      case 8:
        edit = "delete and make another";
        owned.erase(owned.begin() + rng() % owned.size());
        // The count is back to 12 after this, and the new tile may go in at either end. It may
        // also be given the address of the one just deleted.
        owned.insert(owned.begin() + rng() % (owned.size() + 1), RandomTile(rng));
        break;
      // Ranges from -1, no object, to the last index. The plain composition takes no focus, so a
      // change of focus must not show in the picture.
      case 9: edit = "focus"; focus = static_cast<int>(rng() % (owned.size() + 1)) - 1; break;
      case 10:
        edit = "zoom and pan";
        region = rng() % 4;
        // The origin lies within 20 pixels of the region's centre. In the smallest region, 37
        // high, that is 18 - 20 = -2 up to 38, so it can fall outside the picture.
        originx = regions[region][0] / 2 + static_cast<int>(rng() % 41) - 20;
        originy = regions[region][1] / 2 + static_cast<int>(rng() % 41) - 20;
        break;
      case 11:
        edit = "view";
        view.background = makecol(rng() % 256, rng() % 256, rng() % 256);
        view.crosshair = rng() % 2;
        view.onionskin = rng() % 2;
        view.transparency = rng() % 256;
        view.exportrect = rng() % 2;
        view.x2 = static_cast<int>(rng() % 200) - 100;
        break;
      case 12:
      // Two of the fourteen draws lead here, making a step forward, with 3 going back to 0, twice
      // as likely as any other edit.
      case 13: edit = "next frame"; frame = (frame + 1) % 4; break;
    }
    std::vector<const Tile*> objects;
    for (const auto& t : owned) objects.push_back(t.get());
    // New bitmaps at each step, in the region's current size, so nothing painted in an earlier
    // step can stand in for pixels the composer leaves out.
    MAS::Bitmap got(regions[region][0], regions[region][1]), want(regions[region][0], regions[region][1]);
    composer.compose(got, objects.data(), static_cast<int>(objects.size()), frame, originx, originy, view, focus);
    plainframe(want, objects.data(), static_cast<int>(objects.size()), frame, originx, originy, view);
    // The first difference ends the test, since later steps build on the same composer; the
    // message names the edit that came just before it.
    ASSERT_EQ(FirstDifference(got, want), "") << "after step " << step << ", " << edit;
  }
}

// Each frame's layer serves as the next one's onion skin, blended at
// every alpha as Allegro blends.
TEST_P(Composing, WalkingForwardBlendsTheOnionSkinAsThePlainCompositionAtEveryAlpha) {
  std::mt19937 rng(3);
  std::vector<std::unique_ptr<Tile>> owned;
  for (int i = 0; i < 6; ++i) owned.push_back(RandomTile(rng));
  std::vector<const Tile*> objects;
  for (const auto& t : owned) objects.push_back(t.get());
  FrameComposer composer;
  // These two serve for all 256 alphas, so each call must also cover what the previous one
  // painted.
  MAS::Bitmap got(120, 90), want(120, 90);
  for (int alpha = 0; alpha < 256; ++alpha) {
    const FrameView view{makecol(alpha, 90, 255 - alpha), alpha % 2 == 0, true, alpha, false, 0, 0, 0, 0};
    // The frames go 1, 2, 3, 1 and so on. Going from 1 to 2 or from 2 to 3, the onion skin is the
    // frame just shown; going from 3 back to 1 it is frame 0, which was not.
    const int frame = 1 + alpha % 3;
    composer.compose(got, objects.data(), 6, frame, 60, 45, view, -1);
    plainframe(want, objects.data(), 6, frame, 60, 45, view);
    ASSERT_EQ(FirstDifference(got, want), "") << "at alpha " << alpha;
  }
}

TEST_P(Composing, APictureFreedAndMadeAgainAtTheSameAddressIsNotMistakenForTheOld) {
  auto t = MakeTile(10, 10, 255, 0, 0);
  const Tile* objects[] = {t.get()};
  const FrameView view{makecol(0, 0, 0), false, false, 0, false, 0, 0, 0, 0};
  FrameComposer composer;
  MAS::Bitmap comp(400, 300);
  composer.compose(comp, objects, 1, 0, 200, 150, view, 0);
  // Kept only for the message: the allocator need not hand out the same address again, and the new
  // colour must show whether it does or not.
  BITMAP* before = t->bmp();
  t->Destroy();
  t->Create(10, 10);
  t->Clear(MAS::Color(0, 255, 0));
  composer.compose(comp, objects, 1, 0, 200, 150, view, 0);
  EXPECT_EQ(PixelAt(comp, 200, 150), (Rgb{0, 255, 0})) << (t->bmp() == before ? "same address" : "other address");
}

// Pictures the composer reads straight from their pixels, turned and
// stretched as Allegro would turn and stretch them, passing over their empty
// parts once it has seen them: every case must show what the plain
// composition shows, pixel for pixel, over an object it partly covers,
// magnified as the canvas shows it.
enum class Kind { outline, speckled, opaque, transparent };

// Every opaque pixel of its own colour, so that a pixel taken from the wrong
// place shows.
void PaintKind(Tile& t, Kind kind, int w, int h) {
  // Seeded from the size, so a case paints the same picture whichever cases run before it.
  std::mt19937 rng(w * 131 + h);
  t.Create(w, h);
  t.Clear(MAS::Color(255, 0, 255));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // A border two pixels wide and a band along the diagonal. At 64 x 64 the last test becomes
      // 64 * |x - y| < 128, so the band is three pixels wide in each row away from the corners.
      const bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2 || std::abs(x * h - y * w) < w + h;
      const bool opaque = kind == Kind::opaque || (kind == Kind::outline && edge) ||
                          (kind == Kind::speckled && rng() % 20 == 0);
      // Blue stays below 250, so at 32 bits a random colour can never be the mask colour and leave
      // a hole in an opaque part.
      if (opaque) t.PutPixel(x, y, MAS::Color(rng() % 256, rng() % 256, rng() % 250));
    }
  t.hasbitmap = true;
}

struct Turned {
  const char* name;
  Kind kind;
  int w, h;
  // The angle counts 256 to a full turn, so 64 is a quarter; a stretch of 100 is the picture's own
  // size.
  int angle, stretch;
  bool flip;
  int x, y;  // the centre, in frame coordinates
  int zoom;
};

const Turned kTurned[] = {
    {"outline unturned", Kind::outline, 64, 64, 0, 100, false, 0, 0, 1},
    {"outline a little turned", Kind::outline, 64, 48, 1, 100, false, 10, -5, 1},
    {"outline turned a quarter", Kind::outline, 50, 31, 64, 100, true, -20, 7, 1},
    {"outline turned between", Kind::outline, 97, 40, 37, 143, false, 3, 11, 1},
    {"outline upside down", Kind::outline, 40, 97, 128, 71, true, -9, 2, 1},
    {"outline nearly round", Kind::outline, 33, 33, 255, 200, true, 0, 0, 1},
    {"outline shrunk far", Kind::outline, 120, 90, 200, 13, false, 40, 30, 1},
    {"outline at stretch 1", Kind::outline, 120, 90, 99, 1, false, 0, 0, 1},
    {"outline across the left edge", Kind::outline, 80, 60, 21, 150, false, -200, 0, 1},
    {"outline across the top and right edges", Kind::outline, 80, 60, 170, 180, true, 190, -140, 1},
    {"outline beyond the bottom edge", Kind::outline, 80, 60, 50, 120, false, 0, 190, 1},
    {"outline magnified twice", Kind::outline, 64, 64, 45, 100, false, 5, 5, 2},
    {"outline magnified eight times", Kind::outline, 64, 64, 83, 170, true, -3, 4, 8},
    {"speckled turned between", Kind::speckled, 90, 70, 19, 111, false, 4, -6, 1},
    {"speckled shrunk", Kind::speckled, 200, 150, 230, 37, true, 0, 0, 1},
    {"speckled magnified four times", Kind::speckled, 90, 70, 140, 130, false, 8, 0, 4},
    {"opaque turned between", Kind::opaque, 60, 45, 77, 100, false, 0, 0, 1},
    {"opaque stretched", Kind::opaque, 45, 60, 190, 200, true, -30, 10, 1},
    {"opaque one pixel high", Kind::opaque, 70, 1, 13, 150, false, 0, 0, 1},
    {"opaque one pixel", Kind::opaque, 1, 1, 5, 200, false, 0, 0, 1},
    {"transparent", Kind::transparent, 64, 64, 30, 100, false, 0, 0, 1},
};

TEST_F(AllegroMemory, PicturesReadFromTheirPixelsShowAsThePlainCompositionShowsThem) {
  auto under = MakeTile(90, 70, 20, 160, 40);
  // Only frame 1 is turned, so the object beneath differs between the two frames and its onion
  // skin shows beside it.
  under->angle[1] = 10;
  for (const Turned& c : kTurned) {
    auto t = MakeTile(1, 1, 0, 0, 0);
    PaintKind(*t, c.kind, c.w, c.h);
    for (int f = 0; f < 2; ++f) {
      // Frame 1 is turned 3 units further, and the cast wraps it: 255 + 3 becomes 2.
      t->angle[f] = static_cast<uint8_t>(c.angle + f * 3);
      t->stretch[f] = static_cast<uint8_t>(c.stretch);
      t->flip[f] = c.flip;
      t->x[f] = static_cast<int16_t>(c.x);
      t->y[f] = static_cast<int16_t>(c.y);
    }
    const Tile* objects[] = {under.get(), t.get()};
    const FrameView view{makecol(30, 60, 90), true, true, 100, true, -40, -30, 50, 20};
    // A new composer for each case, so frame 0 really is its first sight of the picture; it then
    // stays for frame 1.
    FrameComposer composer;
    MAS::Bitmap comp, got(400, 300), want(400, 300);
    // Frame 0 shows the pictures for the first time, frame 1 again, with
    // frame 0 as its onion skin.
    for (int frame = 0; frame < 2; ++frame) {
      composezoomedframe(got, comp, composer, objects, 2, frame, c.zoom, 0, 0, view, -1);
      plaincanvas(want, objects, 2, frame, 0, 0, c.zoom, view);
      // A failing case does not stop the loop, as no later case depends on its composer.
      EXPECT_EQ(FirstDifference(got, want), "") << c.name << ", frame " << frame;
    }
  }
}

// Runs each Composing test at both depths, with names ending in 32Bits and 16Bits.
INSTANTIATE_TEST_SUITE_P(Depths, Composing, ::testing::Values(32, 16),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

}  // namespace
