// The paint layer of single-bitmap mode: what the tools painted over the
// selected picture, of the picture's size, kept apart from it until MERGE.
// With the pink mask (document/pinkmap.h) it is part of the document, so
// undo brings it back.
#pragma once

#include "kit/pictures/bitmap.h"

extern MAS::Bitmap drawlayer;  // painted pixels over a mask-coloured background

// Makes the paint layer and the pink mask fit a w x h picture: a missing
// layer, or one of another size, is replaced by an empty one and the mask
// by an unmarked one. A layer of the right size keeps its paint. Without
// memory for the mask the picture goes without one, and the user is told.
void fitpaintlayer(int w, int h);
// Whether the paint layer is of the picture's size: one of another size
// holds the paint of another picture (undo may bring such a layer back),
// which is neither shown nor merged on this one.
bool paintlayerfits(const MAS::Bitmap& picture);
// Tells the user, once, that a mask could not be made; the draw that found
// out cannot open a window, so the canvas calls this at its next tick.
// True when it told.
bool tellmasklost();
