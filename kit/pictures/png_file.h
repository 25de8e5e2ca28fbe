// PNG files: decoded by stb_image (see picture_file.cpp) and written by a
// writer of our own.
#pragma once

struct BITMAP;

namespace MAS {

class OutputFile;

// Writes the picture as a 24-bit RGB PNG without alpha, the pixels a
// 24-bit copy of it holds. Every row is stored as its difference from the
// row above (PNG's Up filter) and compressed at ISA-L's fastest level: an
// exported strip, frames of a few objects on a flat background, comes out
// within a fifth of the size libpng's default compression gives, in a
// small part of its time.
void WritePng(OutputFile& file, BITMAP* picture);

}  // namespace MAS
