// BMP files whose paletted pixels are run-length encoded (4 or 8 bits a
// pixel), which stb_image cannot read and Allegro's reader decodes past its
// buffers. The stream is walked whole and checked before anything is
// allocated for the picture, then played again to decode it.
#pragma once

#include <cstddef>

#include "kit/pictures/picture_bytes.h"

namespace MAS {

bool IsRunLengthBmp(const unsigned char* data, std::size_t size);

// Fills the picture, or says why the file is refused: a run, a row of
// pixels or a jump that leaves the picture, a stream that stops before its
// end mark. Pixels the stream skips (by a jump or an early end of a row or
// of the picture) are transparent; indices past the palette are black.
const char* ReadRunLengthBmp(const unsigned char* data, std::size_t size, RgbaPicture& picture);

}  // namespace MAS
