#include "kit/bmp_file.h"

#include <algorithm>
#include <cstdlib>

#include "kit/picture_file.h"

namespace MAS {

namespace {

constexpr std::uint32_t kFileHeaderBytes = 14;
constexpr std::uint32_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kOs2CoreHeaderBytes = 12;
constexpr std::uint32_t kUncompressed = 0;
constexpr std::uint32_t kBitFields = 3;

bool KnownHeaderSize(std::uint32_t bytes) {
  // OS/2 1.x, OS/2 2.x short and full, Windows info, v4 and v5.
  return bytes == 12 || bytes == 16 || bytes == 40 || bytes == 64 || bytes == 108 || bytes == 124;
}

struct BmpHeader {
  std::uint32_t pixels_offset;
  std::uint32_t header_bytes;
  long w, h;  // h is negative when the rows are stored top-down
  std::uint32_t planes, bits_per_pixel, compression;
  std::uint32_t colours_used;  // 0: as many as the pixel depth allows

  bool os2_core() const { return header_bytes == kOs2CoreHeaderBytes; }
  bool paletted() const { return bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8; }
  std::uint32_t palette_offset() const { return kFileHeaderBytes + header_bytes; }
  std::uint32_t palette_entry_bytes() const { return os2_core() ? 3 : 4; }
  std::uint32_t stored_palette_entries() const { return (pixels_offset - palette_offset()) / palette_entry_bytes(); }
};

BmpHeader ReadHeader(const unsigned char* d) {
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
    bmp.compression = bmp.header_bytes >= 20 ? Le32(d + 30) : kUncompressed;
    bmp.colours_used = bmp.header_bytes >= 36 ? Le32(d + 46) : 0;
  }
  return bmp;
}

// stb_image reads missing pixel data as zeros; a short file is refused
// instead. The last row may lack its padding.
bool PixelsAreComplete(const BmpHeader& bmp, std::size_t size) {
  if (bmp.compression != kUncompressed && bmp.compression != kBitFields) return true;  // stb refuses those
  const std::uint64_t row_bits = std::uint64_t(bmp.w) * bmp.bits_per_pixel;
  const std::uint64_t row_bytes = (row_bits + 31) / 32 * 4;
  const std::uint64_t rows = std::labs(bmp.h);
  return bmp.pixels_offset + row_bytes * (rows - 1) + (row_bits + 7) / 8 <= size;
}

// A standard header followed by a full palette, the entries the file lacks
// left black, then the file's own pixel data.
std::vector<unsigned char> WithFullPalette(const BmpHeader& bmp, const unsigned char* d, std::size_t size,
                                           std::uint32_t stored_entries) {
  const std::uint32_t entry_bytes = bmp.palette_entry_bytes();
  const std::uint32_t palette_entries = 1u << bmp.bits_per_pixel;
  const std::uint32_t pixels_offset = kFileHeaderBytes + kInfoHeaderBytes + 4 * palette_entries;
  std::vector<unsigned char> out(pixels_offset, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutLe32(&out[2], pixels_offset + (size - bmp.pixels_offset));
  PutLe32(&out[10], pixels_offset);
  PutLe32(&out[14], kInfoHeaderBytes);
  PutLe32(&out[18], bmp.w);
  PutLe32(&out[22], bmp.h);
  PutLe16(&out[26], bmp.planes);
  PutLe16(&out[28], bmp.bits_per_pixel);
  PutLe32(&out[30], bmp.compression);
  for (std::uint32_t i = 0; i < stored_entries; ++i)
    std::copy_n(d + bmp.palette_offset() + i * entry_bytes, 3, &out[kFileHeaderBytes + kInfoHeaderBytes + 4 * i]);
  out.insert(out.end(), d + bmp.pixels_offset, d + size);
  return out;
}

}  // namespace

StbInput PrepareBmpForStb(const unsigned char* d, std::size_t size) {
  StbInput input;
  if (size < kFileHeaderBytes + 4 || !KnownHeaderSize(Le32(d + 14))) return input;  // stb refuses it
  if (size < kFileHeaderBytes + Le32(d + 14)) {
    input.failure = "truncated BMP header";
    return input;
  }
  const BmpHeader bmp = ReadHeader(d);
  if (!PictureSizeAllowed(bmp.w, std::labs(bmp.h))) {
    input.failure = "picture too large";
  } else if (bmp.pixels_offset < bmp.palette_offset() || bmp.pixels_offset > size) {
    input.failure = "bad BMP pixel offset";
  } else if (!PixelsAreComplete(bmp, size)) {
    input.failure = "truncated BMP";
  } else if (bmp.paletted()) {
    const std::uint32_t stored_entries = bmp.stored_palette_entries();
    if (stored_entries == 0)
      input.failure = "BMP palette missing";
    else if (bmp.colours_used > stored_entries)  // more colours than there is room for
      input.failure = "bad BMP palette size";
    else
      input.rewritten = WithFullPalette(bmp, d, size, std::min(stored_entries, 1u << bmp.bits_per_pixel));
  }
  return input;
}

}  // namespace MAS
