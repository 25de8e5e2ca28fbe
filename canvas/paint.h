// Painting in single-bitmap mode.
#pragma once

#include "kit/bitmap.h"

extern int color;                // paint colour of the Pen, an Allegro colour value
extern MAS::Bitmap drawlayer;    // painted pixels over a mask-coloured background

// Asks the swatch to show the paint colour.
void updatecolbox();
