// The headers at the start of a BMP file, read the same way by the reader of
// uncompressed pixels (kit/bmp_file) and of run-length encoded ones
// (kit/bmp_run_length).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace MAS {

constexpr std::uint32_t kBmpFileHeaderBytes = 14;
constexpr std::uint32_t kBmpInfoHeaderBytes = 40;
constexpr std::uint32_t kBmpOs2CoreHeaderBytes = 12;
constexpr std::uint32_t kBmpUncompressed = 0;
constexpr std::uint32_t kBmpRunLength8 = 1;
constexpr std::uint32_t kBmpRunLength4 = 2;
constexpr std::uint32_t kBmpBitFields = 3;

struct BmpHeader {
  std::uint32_t pixels_offset;
  std::uint32_t header_bytes;
  long w, h;  // h is negative when the rows are stored top-down
  std::uint32_t planes, bits_per_pixel, compression;
  std::uint32_t colours_used;  // 0: as many as the pixel depth allows

  bool os2_core() const { return header_bytes == kBmpOs2CoreHeaderBytes; }
  bool top_down() const { return h < 0; }
  long rows() const { return std::labs(h); }
  bool paletted() const { return bits_per_pixel == 1 || bits_per_pixel == 4 || bits_per_pixel == 8; }
  std::uint32_t palette_offset() const { return kBmpFileHeaderBytes + header_bytes; }
  std::uint32_t palette_entry_bytes() const { return os2_core() ? 3 : 4; }
  std::uint32_t stored_palette_entries() const { return (pixels_offset - palette_offset()) / palette_entry_bytes(); }
};

// Whether the data starts with a BMP header of a size this program knows
// (not necessarily all of it).
bool HasKnownBmpHeader(const unsigned char* data, std::size_t size);

// The header, once the file is known to hold all of it.
BmpHeader ReadBmpHeader(const unsigned char* data);

// What makes a file unreadable whatever its pixels: a truncated header, a
// picture too large, pixels outside the file, a palette that is missing or
// claims more colours than there is room for. Null when there is none.
const char* BmpHeaderProblem(const unsigned char* data, std::size_t size);

}  // namespace MAS
