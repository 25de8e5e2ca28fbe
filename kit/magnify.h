// A part of a picture magnified by a whole factor, each pixel becoming a
// square of pixels: how the real driver shows the kit's screen in a window
// larger than the screen.
#pragma once

#include "kit/rect.h"

struct BITMAP;

namespace MAS {

// Draws `part` of `from` into `to` with each pixel a scale x scale square
// (scale 1 to kMaxScale of kit/window_scale.h), at the part's place times
// scale. Both are memory bitmaps of one colour depth; the part lies inside
// `from`, and `to` holds it magnified. Pixels are copied as they are, so
// the colour layout does not matter.
void Magnify(BITMAP* from, BITMAP* to, int scale, const Rect& part);

}  // namespace MAS
