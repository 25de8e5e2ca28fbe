// The Fill tool's area: the pixels 4-connected to a start pixel through
// pixels of its colour, as the picture with the paint layer over it shows
// them. Found row by row with a stack of its own on the heap, so that no
// picture, however large, runs the program's stack out.
#pragma once

#include "canvas/stencil.h"
#include "kit/pictures/bitmap.h"

// The area around (x, y) of the picture with `layer` (of the picture's size,
// mask-coloured where nothing is painted) over it; a stencil that holds
// nothing when (x, y) lies outside the picture.
Stencil floodstencil(const MAS::Bitmap& picture, const MAS::Bitmap& layer, int x, int y);
