// PNG files: read through libpng and written by a writer of our own.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

struct BITMAP;

namespace MAS {

class OutputFile;

// Reads a PNG file (any bit depth, colour type and interlacing) as 8-bit
// RGBA, or says why not, tersely. A picture larger than this program reads
// is refused from its header, before any of its image data is inflated,
// and no more image data is inflated than the header's size needs: a few
// megabytes that would inflate to gigabytes cost no more than the picture.
// Checksums and every chunk but the picture's own are ignored.
const char* ReadPng(const unsigned char* data, std::size_t size, RgbaPicture& picture);

// Writes the picture as a 24-bit RGB PNG without alpha, the pixels a
// 24-bit copy of it holds. Every row is stored as its difference from the
// row above (PNG's Up filter) and compressed at ISA-L's fastest level: an
// exported strip, frames of a few objects on a flat background, comes out
// within a fifth of the size libpng's default compression gives, in a
// small part of its time.
void WritePng(OutputFile& file, BITMAP* picture);

}  // namespace MAS
