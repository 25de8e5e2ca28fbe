#include "kit/pictures/bmp_file.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "kit/pictures/bmp_header.h"
#include "kit/pictures/output_file.h"
#include "kit/pictures/pixel_rows.h"

namespace MAS {

namespace {

// stb_image reads missing pixel data as zeros; a short file is refused
// instead. The last row may lack its padding.
bool PixelsAreComplete(const BmpHeader& bmp, std::size_t size) {
  if (bmp.compression != kBmpUncompressed && bmp.compression != kBmpBitFields) return true;  // stb refuses those
  const std::uint64_t row_bits = std::uint64_t(bmp.w) * bmp.bits_per_pixel;
  const std::uint64_t row_bytes = (row_bits + 31) / 32 * 4;
  return bmp.pixels_offset + row_bytes * (bmp.rows() - 1) + (row_bits + 7) / 8 <= size;
}

// A standard header followed by a full palette, the entries the file lacks
// left black, then the file's own pixel data.
std::vector<unsigned char> WithFullPalette(const BmpHeader& bmp, const unsigned char* d, std::size_t size,
                                           std::uint32_t stored_entries) {
  const std::uint32_t entry_bytes = bmp.palette_entry_bytes();
  const std::uint32_t palette_entries = 1u << bmp.bits_per_pixel;
  const std::uint32_t pixels_offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * palette_entries;
  std::vector<unsigned char> out(pixels_offset, 0);
  out[0] = 'B';
  out[1] = 'M';
  PutLe32(&out[2], pixels_offset + (size - bmp.pixels_offset));
  PutLe32(&out[10], pixels_offset);
  PutLe32(&out[14], kBmpInfoHeaderBytes);
  PutLe32(&out[18], bmp.w);
  PutLe32(&out[22], bmp.h);
  PutLe16(&out[26], bmp.planes);
  PutLe16(&out[28], bmp.bits_per_pixel);
  PutLe32(&out[30], bmp.compression);
  for (std::uint32_t i = 0; i < stored_entries; ++i)
    std::copy_n(d + bmp.palette_offset() + i * entry_bytes, 3, &out[kBmpFileHeaderBytes + kBmpInfoHeaderBytes + 4 * i]);
  out.insert(out.end(), d + bmp.pixels_offset, d + size);
  return out;
}

}  // namespace

StbInput PrepareBmpForStb(const unsigned char* d, std::size_t size) {
  StbInput input;
  if (!HasKnownBmpHeader(d, size)) return input;  // stb refuses it
  input.failure = BmpHeaderProblem(d, size);
  if (input.failure) return input;
  const BmpHeader bmp = ReadBmpHeader(d);
  if (!PixelsAreComplete(bmp, size))
    input.failure = "truncated BMP";
  else if (bmp.paletted())
    input.rewritten = WithFullPalette(bmp, d, size, std::min(bmp.stored_palette_entries(), 1u << bmp.bits_per_pixel));
  return input;
}

void WriteBmp(OutputFile& file, BITMAP* picture) {
  const std::uint32_t w = picture->w, h = picture->h;
  const std::uint32_t row_bytes = (3 * w + 3) / 4 * 4;
  const std::uint32_t pixel_bytes = row_bytes * h;
  const std::uint32_t pixels_offset = kBmpFileHeaderBytes + kBmpInfoHeaderBytes;
  file.Put('B');
  file.Put('M');
  file.PutLe32(pixels_offset + pixel_bytes);
  file.PutLe32(0);  // reserved
  file.PutLe32(pixels_offset);
  file.PutLe32(kBmpInfoHeaderBytes);
  file.PutLe32(w);
  file.PutLe32(h);  // positive: bottom row first
  file.PutLe16(1);  // planes
  file.PutLe16(24);
  file.PutLe32(kBmpUncompressed);
  file.PutLe32(pixel_bytes);
  file.PutLe32(0xB12);  // 72 dots an inch, across and down
  file.PutLe32(0xB12);
  file.PutLe32(0);  // colours used and important: none, there is no palette
  file.PutLe32(0);
  std::vector<unsigned char> row(row_bytes, 0);  // the padding stays zero
  for (int y = picture->h - 1; y >= 0 && !file.Failed(); --y) {
    RowAsBgr(picture, y, row.data());
    file.Write(row.data(), row.size());
  }
}

}  // namespace MAS
