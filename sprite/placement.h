// Where an object's picture lands in a frame, and the object drawn there.
// These work on plain document data (Tiles, a frame number, a target bitmap
// and an origin) and know no widget, so the canvas, the frame strip export
// and command-line programs place objects the same way; composing whole
// frames from them is sprite/frame_composer.h's.
//
// Frame coordinates: an object's x and y name the centre of its placed
// picture; the frame's origin lands on the target pixel (originx, originy).
// The canvas puts it at (200 + pan, 150 + pan) of its 400 x 300
// composition; an export puts it at (-left, -top) of its rectangle.
#pragma once

#include "kit/pictures/bitmap.h"
#include "sprite/tile.h"

// Whether the object shows in the frame: it has a picture and is visible.
bool isdrawn(const Tile& t, int frame);

// An object's picture is rotated inside a square as wide as its diagonal,
// then that square is stretched and centred on the object's position.
// Sizes and positions are computed in x87 extended precision (long double)
// and truncated toward zero, which is what fixes them to the pixel: double
// precision gives other sizes (a 100-pixel square at stretch 29 is 29
// pixels wide, not 28).
struct Placement {
  int side;           // the rotation square's side: the picture's diagonal, rounded down
  int width, height;  // the square once stretched; 0 at stretch 0, which draws nothing
  int left, top;      // its top-left corner relative to the frame origin
};
Placement placement(const Tile& t, int frame);

// Makes `square` the object's rotation square for the frame: side x side,
// cleared to the mask colour, with the picture rotated (upside down first
// when flipped) about its centre. False, and nothing held, when the bitmap
// cannot be created (a huge picture's square).
bool rotationsquare(MAS::Bitmap& square, const Tile& t, int frame);
// The rotation square in parts: a new side x side bitmap with nothing drawn
// in it (false when it cannot be created), then each part from (x1, y1) to
// (x2, y2), corners included, cleared and drawn pixel for pixel as the
// whole square holds it there.
bool newrotationsquare(MAS::Bitmap& square, const Tile& t, int frame);
void drawrotationpart(MAS::Bitmap& square, const Tile& t, int frame, int x1, int y1, int x2, int y2);

// Draws the object as placed in the frame, with a rotation square of its
// own, masked. False, drawing nothing, for an object whose square cannot be
// created. Visibility and the picture's presence are the caller's to check.
bool placeobject(MAS::Bitmap& target, const Tile& t, int frame, int originx, int originy);
