/*
 * Recognises a BMP header, turns its fields into a BmpHeader and checks them against the file's
 * length. The calls build on one another: HasKnownBmpHeader proves the size field can be read,
 * BmpHeaderProblem relies on that, and ReadBmpHeader needs the whole header present.
 */
#include "kit/pictures/bmp_header.h"

#include "kit/pictures/picture_bytes.h"
#include "kit/pictures/picture_file.h"

namespace MAS {

namespace {

// OS/2 1.x, OS/2 2.x short and full, Windows info, v4 and v5.
bool KnownHeaderSize(std::uint32_t bytes) {
  return bytes == 12 || bytes == 16 || bytes == 40 || bytes == 64 || bytes == 108 || bytes == 124;
}

}  // namespace

bool HasKnownBmpHeader(const unsigned char* d, std::size_t size) {
  return size >= kBmpFileHeaderBytes + 4 && d[0] == 'B' && d[1] == 'M' && KnownHeaderSize(Le32(d + 14));
}

BmpHeader ReadBmpHeader(const unsigned char* d) {
  BmpHeader bmp{};
  bmp.pixels_offset = Le32(d + 10);
  bmp.header_bytes = Le32(d + 14);
  if (bmp.os2_core()) {
    bmp.w = Le16(d + 18);
    bmp.h = Le16(d + 20);
    bmp.planes = Le16(d + 22);
    bmp.bits_per_pixel = Le16(d + 24);
  } else {
    bmp.w = static_cast<std::int32_t>(Le32(d + 18));
    bmp.h = static_cast<std::int32_t>(Le32(d + 22));
    bmp.planes = Le16(d + 26);
    bmp.bits_per_pixel = Le16(d + 28);
    // This field ends 34 - 14 = 20 bytes into the header, so a 16-byte header lacks it.
    bmp.compression = bmp.header_bytes >= 20 ? Le32(d + 30) : kBmpUncompressed;
    bmp.colours_used = bmp.header_bytes >= 36 ? Le32(d + 46) : 0;
  }
  return bmp;
}

const char* BmpHeaderProblem(const unsigned char* d, std::size_t size) {
  if (size < kBmpFileHeaderBytes + Le32(d + 14)) return "truncated BMP header";
  const BmpHeader bmp = ReadBmpHeader(d);
  if (!PictureSizeAllowed(bmp.w, bmp.rows())) return "picture too large";
  // Checked before the palette, whose entry count subtracts these unsigned offsets and would wrap
  // round.
  if (bmp.pixels_offset < bmp.palette_offset() || bmp.pixels_offset > size) return "bad BMP pixel offset";
  if (bmp.paletted()) {
    // With a 40-byte header, pixels at 54 leave (54 - 54) / 4 = 0 entries.
    if (bmp.stored_palette_entries() == 0) return "BMP palette missing";
    // More colours than there is room for.
    if (bmp.colours_used > bmp.stored_palette_entries()) return "bad BMP palette size";
  }
  return nullptr;
}

}  // namespace MAS
