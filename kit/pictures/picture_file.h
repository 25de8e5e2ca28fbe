// Picture files: decoding BMP, TGA, PNG and PCX from memory into Allegro
// bitmaps, writing bitmaps out by file name, and encoding them as PNG bytes
// in memory (what the clipboard carries). MAS::Bitmap::Load and Save
// go through here; tests and the fuzz harness call DecodePicture directly.
#pragma once

#include <cstddef>
#include <string>

struct BITMAP;

namespace MAS {

// Larger pictures are refused before anything is allocated for them.
constexpr long kMaxPictureSide = 16384;
constexpr long kMaxPicturePixels = 64L * 1024 * 1024;
bool PictureSizeAllowed(long w, long h);

struct DecodedPicture {
  // A memory bitmap of the current colour depth, owned by the caller
  // (destroy_bitmap); null when the data was refused.
  BITMAP* bitmap = nullptr;
  // Why the data was refused; a static string, null on success.
  const char* failure = nullptr;
};

// Pixels whose alpha is below 128 become the mask colour, makecol(255, 0, 255).
DecodedPicture DecodePicture(const unsigned char* data, std::size_t size);

// The picture as the bytes of an RGBA PNG file, in which the mask colour
// is transparent, so that other programs see the picture as it is drawn and
// DecodePicture gives it back pixel for pixel; "" when it cannot be encoded.
std::string EncodePng(BITMAP* picture);

// Writes by the file name's extension: .pcx, .tga or .png (any case), and
// BMP for any other name.
bool WritePicture(const char* path, BITMAP* picture);

}  // namespace MAS
