// BMP files, decoded by stb_image.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

namespace MAS {

// stb_image 2.27 keeps a paletted BMP's palette in an uninitialised array:
// it reads OS/2 palettes four entries short (and, with two colours, not at
// all), and pixels whose index lies past the stored palette pick up whatever
// was there. Such files are rewritten with a standard header and a full
// palette, the entries the file lacks being black. Others pass unchanged.
StbInput PrepareBmpForStb(const unsigned char* data, std::size_t size);

}  // namespace MAS
