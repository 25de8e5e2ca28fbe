/*
 * Builds the whole document by arithmetic on the part and frame numbers, with nothing random, so
 * each call gives the same poses and pixels.
 */
#include "small_parts_document.h"

#include <allegro.h>

#include <string>

namespace {

constexpr int kSmallObjects = 20;
constexpr int kSmallSide = 32;

}  // namespace

SpriteDocument SmallPartsDocument() {
  SpriteDocument d;
  d.x1 = -100;
  d.y1 = -80;
  d.x2 = 100;
  d.y2 = 80;
  for (int i = 0; i < kSmallObjects; ++i) {
    Tile& t = d.addobject("part " + std::to_string(i));
    for (int f = 0; f < kFrames; ++f) {
      t.x[f] = static_cast<int16_t>((f + 11 * i) % 220 - 110);
      t.y[f] = static_cast<int16_t>((2 * f + 17 * i) % 180 - 90);
      // Wraps modulo 256 by the cast: part 19 at frame 255 gives 765 + 247 = 1012, stored as 244.
      t.angle[f] = static_cast<uint8_t>(3 * f + 13 * i);
      t.stretch[f] = static_cast<uint8_t>(60 + (f + 5 * i) % 120);
      t.visible[f] = 1;
      t.flip[f] = (f / 8 + i) % 2;
    }
    t.Create(kSmallSide, kSmallSide);
    // No disc pixel equals this at 32 bits: x stays within 3 to 29, so red reaches at most 232.
    t.Clear(makecol(255, 0, 255));
    for (int y = 0; y < kSmallSide; ++y)
      for (int x = 0; x < kSmallSide; ++x)
        if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 14 * 14) t.PutPixel(x, y, makecol(8 * x, 8 * y, 12 * i));
    t.hasbitmap = true;
  }
  return d;
}
