// What the canvas draws over the composed frame about joints, never
// exported: a mark on the selected object's pivot, and with View > Show
// joints a thin line from each parent's pivot to each of its children's.
// Both are drawn where the objects' fields put the pictures, so they sit
// on what the canvas shows whatever changed the fields.
#pragma once

#include "kit/pictures/bitmap.h"

// View > Show joints is checked; allegro.cfg's [cutout] section keeps it.
extern bool showjoints;

// Draws over the 400 x 300 canvas showing `frame` at the zoom and the pan
// (panx, pany, in canvas pixels); `selected` is the object whose pivot is
// marked, -1 for none.
void drawjointoverlay(MAS::Bitmap& canvas, int frame, int zoom, int panx, int pany, int selected);
