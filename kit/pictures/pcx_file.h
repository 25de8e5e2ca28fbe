// PCX files, decoded by Allegro's own reader behind checks of our own.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

namespace MAS {

bool LooksLikePcx(const unsigned char* data, std::size_t size);

// Fills the picture, or says why the file is refused.
const char* ReadPcx(const unsigned char* data, std::size_t size, RgbaPicture& picture);

}  // namespace MAS
