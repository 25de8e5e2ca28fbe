// PCX files, decoded by Allegro's own reader behind checks of our own, and
// written by a writer of our own.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

struct BITMAP;

namespace MAS {

class OutputFile;

// A PCX records the bytes of a row, one a pixel, in 16 bits.
constexpr long kMaxPcxSide = 65535;

bool LooksLikePcx(const unsigned char* data, std::size_t size);

// Fills the picture, or says why the file is refused.
const char* ReadPcx(const unsigned char* data, std::size_t size, RgbaPicture& picture);

// Writes the picture, no larger than kMaxPcxSide a side, as a run-length
// encoded PCX of three 8-bit planes: byte for byte what Allegro's save_pcx
// writes for a 24-bit copy of it, which is what this program always wrote.
void WritePcx(OutputFile& file, BITMAP* picture);

}  // namespace MAS
