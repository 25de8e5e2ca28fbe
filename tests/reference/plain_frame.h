// The canvas's composition done the plain way, as the reference that the
// editor's own drawing is checked and timed against: a fresh 400 x 300
// composition on every draw, a fresh rotation square for every object, a
// fresh onion-skin layer, then the zoom's rectangle magnified.
#pragma once

#include "kit/pictures/bitmap.h"
#include "sprite/frame_composer.h"
#include "sprite/placement.h"

// Composes one frame into the whole target, the frame origin at (originx,
// originy).
void plainframe(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx, int originy,
                const FrameView& view);

// What the 400 x 300 canvas shows in animation mode at this zoom and pan
// (the pan in widget pixels, offx + toffx and offy + toffy).
void plaincanvas(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int panx, int pany, int zoom,
                 const FrameView& view);
