// A colour taken apart, to compare pixels of the shown screen with the
// skin's colours in tests whatever the channel layout.
#pragma once

#include <allegro.h>

#include <ostream>

#include "kit/pictures/color.h"

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << ',' << c.g << ',' << c.b; }

inline Rgb Of(MAS::Color c) { return {c.r(), c.g(), c.b()}; }

inline Rgb PixelAt(BITMAP* bitmap, int x, int y) {
  int depth = bitmap_color_depth(bitmap), c = getpixel(bitmap, x, y);
  return {getr_depth(depth, c), getg_depth(depth, c), getb_depth(depth, c)};
}
