// A rectangle of the screen: what the loop repaints and what a driver sends
// to the display.
#pragma once

#include <algorithm>

namespace MAS {

struct Rect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;

  bool Empty() const { return w <= 0 || h <= 0; }
  bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  // The part both share; empty (w or h 0) when they do not overlap.
  Rect Intersect(const Rect& o) const {
    int x1 = std::max(x, o.x), y1 = std::max(y, o.y);
    int x2 = std::min(x + w, o.x + o.w), y2 = std::min(y + h, o.y + o.h);
    return {x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1)};
  }
};

}  // namespace MAS
