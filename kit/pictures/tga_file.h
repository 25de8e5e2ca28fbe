// TGA files, decoded by stb_image.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

namespace MAS {

// TGA has no signature: these are the header fields that must make sense
// before data is taken for a TGA at all.
bool LooksLikeTga(const unsigned char* data, std::size_t size);

// Refuses files whose pixel data stops early (stb_image would leave those
// rows uninitialised or black) and rewrites what stb_image 2.27 misreads:
// a colour map that starts past entry 0 (stb skips that many bytes instead)
// and an unused colour map in a true-colour file (stb refuses the file).
StbInput PrepareTgaForStb(const unsigned char* data, std::size_t size);

}  // namespace MAS
