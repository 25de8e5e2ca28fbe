#include "kit/pictures/bmp_run_length.h"

#include <algorithm>

#include "kit/pictures/bmp_header.h"

namespace MAS {

namespace {

// After a zero byte, the byte that follows says what comes next; any other
// value is that many pixels given one by one.
constexpr unsigned char kEndOfRow = 0;
constexpr unsigned char kEndOfPicture = 1;
constexpr unsigned char kJump = 2;

// The i-th 4-bit index of a byte pair stream: the high half first.
unsigned Nibble(unsigned char byte, unsigned i) { return i % 2 == 0 ? byte >> 4 : byte & 0x0F; }

// Plays the stream from the first stored row: put(x, row, index) for each
// pixel it sets, rows counted in stored order. Returns why the stream is
// refused; null once it reaches its end mark inside the picture.
template <typename Put>
const char* PlayStream(const BmpHeader& bmp, const unsigned char* d, std::size_t size, Put put) {
  const bool four_bits = bmp.bits_per_pixel == 4;
  const long w = bmp.w, rows = bmp.rows();
  long x = 0, row = 0;
  const auto fits = [&](unsigned count) { return row < rows && x + long{count} <= w; };
  std::size_t pos = bmp.pixels_offset;
  for (;;) {
    if (size - pos < 2) return "truncated RLE BMP";
    const unsigned char count = d[pos], code = d[pos + 1];
    pos += 2;
    if (count > 0) {  // `count` pixels from the indices in `code`
      if (!fits(count)) return "RLE run outside the picture";
      for (unsigned i = 0; i < count; ++i) put(x++, row, four_bits ? Nibble(code, i) : code);
    } else if (code == kEndOfRow) {
      x = 0;
      if (++row > rows) return "RLE rows outside the picture";
    } else if (code == kEndOfPicture) {
      return nullptr;
    } else if (code == kJump) {
      if (size - pos < 2) return "truncated RLE BMP";
      x += d[pos];
      row += d[pos + 1];
      pos += 2;
      if (x > w || row > rows) return "RLE jump outside the picture";
    } else {  // `code` indices follow, padded to an even number of bytes
      const std::size_t bytes = four_bits ? (code + 1) / 2 : code;
      if (size - pos < bytes + bytes % 2) return "truncated RLE BMP";
      if (!fits(code)) return "RLE pixels outside the picture";
      for (unsigned i = 0; i < code; ++i) put(x++, row, four_bits ? Nibble(d[pos + i / 2], i) : d[pos + i]);
      pos += bytes + bytes % 2;
    }
  }
}

}  // namespace

bool IsRunLengthBmp(const unsigned char* d, std::size_t size) {
  if (!HasKnownBmpHeader(d, size) || size < kBmpFileHeaderBytes + Le32(d + 14)) return false;
  const std::uint32_t compression = ReadBmpHeader(d).compression;
  return compression == kBmpRunLength8 || compression == kBmpRunLength4;
}

const char* ReadRunLengthBmp(const unsigned char* d, std::size_t size, RgbaPicture& picture) {
  if (const char* problem = BmpHeaderProblem(d, size)) return problem;
  const BmpHeader bmp = ReadBmpHeader(d);
  const std::uint32_t bits = bmp.compression == kBmpRunLength8 ? 8 : 4;
  if (bmp.bits_per_pixel != bits) return "bad RLE BMP pixel depth";
  if (const char* problem = PlayStream(bmp, d, size, [](long, long, unsigned) {})) return problem;

  std::vector<unsigned char> palette(256 * 3, 0);  // entries the file lacks are black
  const std::uint32_t entries = std::min(bmp.stored_palette_entries(), 1u << bits);
  for (std::uint32_t i = 0; i < entries; ++i) {
    const unsigned char* blue_green_red = d + bmp.palette_offset() + i * bmp.palette_entry_bytes();
    palette[3 * i] = blue_green_red[2];
    palette[3 * i + 1] = blue_green_red[1];
    palette[3 * i + 2] = blue_green_red[0];
  }
  picture.w = bmp.w;
  picture.h = bmp.rows();
  picture.pixels.assign(4 * std::size_t(picture.w) * picture.h, 0);  // skipped pixels stay transparent
  PlayStream(bmp, d, size, [&](long x, long row, unsigned index) {
    const long y = bmp.top_down() ? row : picture.h - 1 - row;
    unsigned char* out = &picture.pixels[4 * (std::size_t(y) * picture.w + x)];
    std::copy_n(&palette[3 * index], 3, out);
    out[3] = 255;
  });
  return nullptr;
}

}  // namespace MAS
