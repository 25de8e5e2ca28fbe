// BMP files, decoded by stb_image and written by a writer of our own.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

struct BITMAP;

namespace MAS {

class OutputFile;

// stb_image 2.27 keeps a paletted BMP's palette in an uninitialised array:
// it reads OS/2 palettes four entries short (and, with two colours, not at
// all), and pixels whose index lies past the stored palette pick up whatever
// was there. Such files are rewritten with a standard header and a full
// palette, the entries the file lacks being black. Others pass unchanged.
StbInput PrepareBmpForStb(const unsigned char* data, std::size_t size);

// Writes the picture as an uncompressed 24-bit BMP, bottom row first, each
// row padded to 4 bytes: byte for byte what Allegro's save_bmp writes for a
// 24-bit copy of it, which is what this program always wrote.
void WriteBmp(OutputFile& file, BITMAP* picture);

}  // namespace MAS
