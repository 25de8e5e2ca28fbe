/*
 * Checks TGA data and adapts it for stb_image, and writes bitmaps out as TGA. Reading starts from
 * the header fields, then the picture size, then a walk over the pixel data; each step relies on
 * the one before. Only then is a changed copy of the file built, and only for two kinds of colour
 * map; otherwise the rewritten bytes stay empty.
 */
#include "kit/pictures/tga_file.h"

#include <allegro.h>

#include <algorithm>

#include "kit/pictures/output_file.h"
#include "kit/pictures/picture_file.h"
#include "kit/pictures/pixel_rows.h"

namespace MAS {

namespace {

constexpr std::size_t kHeaderBytes = 18;

struct TgaHeader {
  std::size_t id_bytes;
  int colour_map_type;
  int image_type;
  std::uint32_t first_entry, entries, entry_bits;
  std::uint32_t w, h;
  int bits_per_pixel;
  int descriptor;

  bool colour_mapped() const { return image_type == 1 || image_type == 9; }
  // Types 9, 10 and 11 are the run-length forms of 1, 2 and 3.
  bool run_length() const { return image_type >= 8; }
  std::size_t entry_bytes() const { return (entry_bits + 7) / 8; }
  // Goes by the map type, not the image type, because a true-colour file may carry a map that
  // still has to be stepped over to reach the pixels.
  std::size_t colour_map_bytes() const { return colour_map_type == 1 ? entries * entry_bytes() : 0; }
  std::size_t pixels_offset() const { return kHeaderBytes + id_bytes + colour_map_bytes(); }
  std::size_t pixel_bytes() const { return (bits_per_pixel + 7) / 8; }
  bool right_to_left() const { return descriptor & 0x10; }
};

// Reads up to d[17], so the caller must have checked for kHeaderBytes first.
TgaHeader ReadHeader(const unsigned char* d) {
  return TgaHeader{d[0], d[1], d[2], Le16(d + 3), Le16(d + 5), d[7], Le16(d + 12), Le16(d + 14), d[16], d[17]};
}

// Walks the pixel data, packet by packet when it is run-length encoded.
bool PixelsAreComplete(const TgaHeader& tga, const unsigned char* d, std::size_t size) {
  const std::size_t pixel_bytes = tga.pixel_bytes();
  std::size_t remaining = std::size_t{tga.w} * tga.h;
  std::size_t pos = tga.pixels_offset();
  if (!tga.run_length()) return pos + remaining * pixel_bytes <= size;
  while (remaining > 0) {
    if (pos >= size) return false;
    const unsigned char packet = d[pos++];
    // The low seven bits hold the count less one and the top bit marks a run: 0x83 is four pixels
    // stored as one value, 0x03 is four values in full.
    const std::size_t count = (packet & 0x7F) + 1;
    pos += (packet & 0x80) ? pixel_bytes : count * pixel_bytes;
    // A last packet may run past the picture's end; without the min the unsigned count would wrap
    // and the walk would go on.
    remaining -= std::min(count, remaining);
  }
  // The last skip may have passed the end of the data, which the check at the top of the loop no
  // longer sees.
  return pos <= size;
}

}  // namespace

bool LooksLikeTga(const unsigned char* d, std::size_t size) {
  if (size < kHeaderBytes) return false;
  const TgaHeader tga = ReadHeader(d);
  if (tga.colour_map_type > 1) return false;
  if (tga.colour_mapped())
    return tga.colour_map_type == 1 && (tga.bits_per_pixel == 8 || tga.bits_per_pixel == 16);
  const int bits = tga.bits_per_pixel;
  if (tga.image_type == 3 || tga.image_type == 11) return bits == 8 || bits == 16;  // grey, grey and alpha
  if (tga.image_type == 2 || tga.image_type == 10) return bits == 15 || bits == 16 || bits == 24 || bits == 32;
  return false;
}

StbInput PrepareTgaForStb(const unsigned char* d, std::size_t size) {
  StbInput input;
  if (!LooksLikeTga(d, size)) {
    input.failure = "not a TGA file";
    return input;
  }
  const TgaHeader tga = ReadHeader(d);
  if (!PictureSizeAllowed(tga.w, tga.h)) {
    input.failure = "picture too large";
    return input;
  }
  // Success also means that the pixel offset lies within the data, which keeps the copies below in
  // bounds.
  if (!PixelsAreComplete(tga, d, size)) {
    input.failure = "truncated TGA";
    return input;
  }
  input.mirrored = tga.right_to_left();
  const unsigned char* id = d + kHeaderBytes;
  const unsigned char* colour_map = id + tga.id_bytes;
  const unsigned char* pixels = d + tga.pixels_offset();
  std::vector<unsigned char>& out = input.rewritten;
  if (tga.colour_map_type == 1 && !tga.colour_mapped()) {
    out.assign(d, id);
    out[1] = 0;                      // no colour map type,
    std::fill(&out[3], &out[8], 0);  // nor its first entry, length and depth
    out.insert(out.end(), id, colour_map);
    out.insert(out.end(), pixels, d + size);
  } else if (tga.colour_mapped() && tga.first_entry > 0) {
    // Zero entries are put in front so that pixel indices need no change: a map of 240 three-byte
    // entries starting at 16 becomes 256 entries from 0, with 48 zero bytes inserted.
    const std::uint32_t entries = tga.first_entry + tga.entries;
    // The new length must fit the header's 16-bit field.
    if (entries > 0xFFFF) {
      input.failure = "bad TGA colour map";
      return input;
    }
    out.assign(d, id);
    PutLe16(&out[3], 0);
    PutLe16(&out[5], entries);
    out.insert(out.end(), id, colour_map);
    out.insert(out.end(), tga.first_entry * tga.entry_bytes(), 0);
    out.insert(out.end(), colour_map, d + size);
  }
  return input;
}

void WriteTga(OutputFile& file, BITMAP* picture) {
  file.Put(0);  // no id field
  file.Put(0);  // no colour map
  file.Put(2);  // true colour, uncompressed
  for (int i = 0; i < 5; ++i) file.Put(0);  // the colour map's first entry, length and depth
  file.PutLe16(0);  // origin
  file.PutLe16(0);
  file.PutLe16(picture->w);
  file.PutLe16(picture->h);
  file.Put(24);
  file.Put(0);  // bottom row first, no alpha
  std::vector<unsigned char> row(3 * std::size_t(picture->w));
  for (int y = picture->h - 1; y >= 0 && !file.Failed(); --y) {
    RowAsBgr(picture, y, row.data());
    file.Write(row.data(), row.size());
  }
}

}  // namespace MAS
