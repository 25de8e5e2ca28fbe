// Picture files: reading BMP, TGA, PNG and PCX files and decoding them from
// memory into Allegro bitmaps, writing bitmaps out in those formats, and
// encoding them as PNG bytes in memory (what the clipboard carries).
// MAS::Bitmap::Load and Save go through here; tests and the fuzz harness
// call DecodePicture directly.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "kit/pictures/error.h"

struct BITMAP;

namespace MAS {

// Larger pictures are refused before anything is allocated for them.
constexpr long kMaxPictureSide = 16384;
constexpr long kMaxPicturePixels = 64L * 1024 * 1024;
bool PictureSizeAllowed(long w, long h);
// Nothing legitimate is bigger than the largest picture stored raw at four
// bytes a pixel, plus room for headers and palettes: larger files, and
// larger transfers of a picture, are refused unread.
constexpr long kMaxPictureFileBytes = 4 * kMaxPicturePixels + 1024 * 1024;

struct DecodedPicture {
  // A memory bitmap of the current colour depth, owned by the caller
  // (destroy_bitmap); null when the data was refused.
  BITMAP* bitmap = nullptr;
  // Why the data was refused; a static string, null on success.
  const char* failure = nullptr;
};

// Pixels whose alpha is below 128 become the mask colour, makecol(255, 0, 255).
DecodedPicture DecodePicture(const unsigned char* data, std::size_t size);

struct PictureRead {
  // A memory bitmap of the current colour depth, owned by the caller
  // (destroy_bitmap); null when the file was not read.
  BITMAP* bitmap = nullptr;
  Error error;  // NO_FILE when there is nothing at the path, else LOAD_FILE
  std::string failure;  // why not, in words for a message
};

// Reads and decodes the picture file at `path`. Only a regular file is
// read: anything else (a named pipe, which would wait for a writer, a
// device, a folder) is refused without waiting.
PictureRead ReadPicture(const char* path);

enum class PictureFormat { BMP, PNG, TGA, PCX };

// The format a file name's extension chooses: .png, .tga or .pcx (any
// case), and BMP for any other name, so that any name gets a picture a user
// can open.
PictureFormat PictureFormatOf(const char* name);

// Why a picture of w x h pixels cannot be stored in the format, in words
// for a message, or null.
const char* FormatSizeProblem(PictureFormat format, int w, int h);

// Writes the picture into the file at `path` in the format given, all of it,
// or returns false with errno saying why: ENOMEM when there was not enough
// memory, EFBIG for a picture the format cannot hold, and otherwise the
// error of the call that failed. Once `cancelled` (when given) turns true
// on another thread, the write stops and fails with ECANCELED.
bool WritePicture(const char* path, BITMAP* picture, PictureFormat format,
                  const std::atomic<bool>* cancelled = nullptr);

// The picture as the bytes of an RGBA PNG file, in which the mask colour
// is transparent, so that other programs see the picture as it is drawn and
// DecodePicture gives it back pixel for pixel; "" when it cannot be encoded.
std::string EncodePng(BITMAP* picture);

}  // namespace MAS
