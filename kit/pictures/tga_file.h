// TGA files, decoded by stb_image and written by a writer of our own.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

struct BITMAP;

namespace MAS {

class OutputFile;

// A TGA records its width and height in 16 bits.
constexpr long kMaxTgaSide = 65535;

// TGA has no signature: these are the header fields that must make sense
// before data is taken for a TGA at all.
bool LooksLikeTga(const unsigned char* data, std::size_t size);

// Refuses files whose pixel data stops early (stb_image would leave those
// rows uninitialised or black) and rewrites what stb_image 2.27 misreads:
// a colour map that starts past entry 0 (stb skips that many bytes instead)
// and an unused colour map in a true-colour file (stb refuses the file).
StbInput PrepareTgaForStb(const unsigned char* data, std::size_t size);

// Writes the picture, no larger than kMaxTgaSide a side, as an uncompressed
// 24-bit TGA, bottom row first: byte for byte what Allegro's save_tga writes
// for a 24-bit copy of it, which is what this program always wrote.
void WriteTga(OutputFile& file, BITMAP* picture);

}  // namespace MAS
