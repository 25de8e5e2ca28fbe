// A picture's rows as the picture files store them, 8 bits a channel: the
// writers turn a row at a time into file bytes. 32-bit pictures, the usual
// case, are read straight from their lines with Allegro's channel shifts
// taken once a row; other depths go through Allegro's pixel functions,
// which give what a blit into a 24-bit bitmap gives.
#pragma once

struct BITMAP;

namespace MAS {

// Blue, green and red of each pixel in turn: 3 w bytes.
void RowAsBgr(BITMAP* picture, int y, unsigned char* out);
// Red, green and blue of each pixel in turn: 3 w bytes.
void RowAsRgb(BITMAP* picture, int y, unsigned char* out);
// The row's red bytes, then its green, then its blue: 3 w bytes.
void RowAsPlanes(BITMAP* picture, int y, unsigned char* out);

}  // namespace MAS
