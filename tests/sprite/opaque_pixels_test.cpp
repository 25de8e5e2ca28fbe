// What OpaquePixels tells of a picture must be what the picture's own pixels
// say: a wrong bit drops or adds a pixel on the canvas, a wrong colour shows
// another pixel's.
#include "sprite/opaque_pixels.h"

#include <allegro.h>

#include <random>

#include "pictures.h"

namespace {

struct Picture {
  const char* name;
  int w, h;
  int onein;  // about one pixel in this many is opaque; 1 for all of them
  bool keepscolours;
};

// Widths on both sides of a word of 64 bits, sparse and dense pictures, and
// one without an opaque pixel.
const Picture kPictures[] = {
    {"sparse", 90, 70, 20, true},          {"sparse, 64 wide", 64, 9, 10, true},
    {"sparse, 1 wide", 1, 300, 12, true},  {"sparse, 129 wide", 129, 33, 30, true},
    {"a quarter opaque", 70, 50, 4, false}, {"opaque", 65, 40, 1, false},
    {"transparent", 70, 50, 0, false},
};

TEST_F(AllegroMemory, OpaquePixelsAndTheKeptColoursAreThePicturesOwn) {
  for (const Picture& c : kPictures) {
    std::mt19937 rng(c.w * 7 + c.h);
    MAS::Bitmap picture(c.w, c.h);
    picture.Clear(MAS::Color(255, 0, 255));
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        if (c.onein > 0 && rng() % c.onein == 0)
          picture.PutPixel(x, y, MAS::Color(rng() % 256, rng() % 256, rng() % 250));
    const OpaquePixels opaque(picture);
    EXPECT_EQ(opaque.keepscolours(), c.keepscolours) << c.name;
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const int p = picture.GetPixel(x, y);
        const bool shows = p != bitmap_mask_color(picture.bmp());
        ASSERT_EQ(opaque.at(x, y), shows) << c.name << " at " << x << ", " << y;
        if (shows) {
          ASSERT_TRUE(opaque.any(x, y, x, y)) << c.name << " at " << x << ", " << y;
        }
        if (!shows || !opaque.keepscolours()) continue;
        const int kept = static_cast<int>(opaque.colour(x, y));
        ASSERT_EQ((Rgb{getr(kept), getg(kept), getb(kept)}), (Rgb{getr(p), getg(p), getb(p)}))
            << c.name << " at " << x << ", " << y;
      }
    EXPECT_EQ(opaque.any(0, 0, c.w - 1, c.h - 1), c.onein > 0) << c.name;
  }
}

}  // namespace
