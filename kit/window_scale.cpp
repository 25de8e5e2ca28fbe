#include "kit/window_scale.h"

namespace MAS {

namespace {
// What a window manager adds around a window: borders, and a title bar
// above. The frame is only known once the window is shown, too late to
// choose its size, so this is a generous guess at common ones.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;
}  // namespace

int FittingScale(int w, int h, int area_w, int area_h) {
  for (int scale = kMaxScale; scale > 1; --scale)
    if (w * scale + kFrameWidth <= area_w && h * scale + kFrameHeight <= area_h) return scale;
  return 1;
}

}  // namespace MAS
