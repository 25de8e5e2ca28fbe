// The export benchmarks' small document: twenty 32 x 32 shaded discs on the
// mask colour, each moving, turning, growing and flipping over the 256
// frames across a 200 x 160 export rectangle. Allegro must be installed at
// the colour depth the pictures are to have.
#pragma once

#include "sprite/sprite_document.h"

SpriteDocument SmallPartsDocument();
