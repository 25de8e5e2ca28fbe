// Allegro's PCX reader knows only 8-bit planes, one (paletted) or three
// (RGB); it trusts every header field and reads past the end of the file as
// 0xFF bytes instead of failing, and it keeps the palette in 6 bits a
// channel. So the header and the length of the data are checked here first,
// and the palette is taken from the file at full precision.
#include "kit/pictures/pcx_file.h"

#include <allegro.h>

#include <algorithm>
#include <vector>

#include "kit/pictures/output_file.h"
#include "kit/pictures/picture_file.h"
#include "kit/pictures/pixel_rows.h"

namespace MAS {

namespace {

constexpr std::size_t kHeaderBytes = 128;
constexpr std::size_t kTrailingPaletteBytes = 1 + 256 * 3;
constexpr unsigned char kTrailingPaletteMark = 12;

struct PcxHeader {
  int version, bits_per_plane, planes;
  std::uint32_t xmin, ymin, xmax, ymax;
  long bytes_per_plane_line;

  long w() const { return long{xmax} - xmin + 1; }
  long h() const { return long{ymax} - ymin + 1; }
};

PcxHeader ReadHeader(const unsigned char* d) {
  return PcxHeader{d[1], d[3], d[65], Le16(d + 4), Le16(d + 6), Le16(d + 8), Le16(d + 10), Le16(d + 66)};
}

const char* HeaderProblem(const PcxHeader& pcx) {
  if (pcx.version != 0 && pcx.version != 2 && pcx.version != 3 && pcx.version != 4 && pcx.version != 5)
    return "unknown PCX version";
  if (pcx.bits_per_plane != 8 || (pcx.planes != 1 && pcx.planes != 3)) return "unsupported PCX pixel format";
  if (pcx.xmax < pcx.xmin || pcx.ymax < pcx.ymin) return "bad PCX dimensions";
  if (!PictureSizeAllowed(pcx.w(), pcx.h())) return "picture too large";
  // Shorter scanlines would leave pixels on the right that Allegro never writes.
  if (pcx.bytes_per_plane_line < pcx.w()) return "bad PCX scanline length";
  return nullptr;
}

// Walks the run-length data as Allegro's reader will, to be sure the file
// holds every scanline. Returns where the pixel data ends, 0 if it does not.
std::size_t PixelDataEnd(const PcxHeader& pcx, const unsigned char* d, std::size_t size) {
  const long line_bytes = pcx.bytes_per_plane_line * pcx.planes;
  std::size_t pos = kHeaderBytes;
  for (long y = 0; y < pcx.h(); ++y) {
    for (long x = 0; x < line_bytes;) {
      if (pos >= size) return 0;
      const unsigned char code = d[pos++];
      if ((code & 0xC0) == 0xC0) {
        if (pos >= size) return 0;
        ++pos;
        x += code & 0x3F;
      } else {
        ++x;
      }
    }
  }
  return pos;
}

struct PaletteFound {
  const unsigned char* colours;  // null when the file stops inside the palette
  int entries;
};

// A paletted file keeps 256 colours after a mark, at the very end of the
// file or right after the pixels; older files have only the 16 colours in
// the header.
PaletteFound FindPalette(const PcxHeader& pcx, const unsigned char* d, std::size_t size, std::size_t pixels_end) {
  const PaletteFound in_header{d + 16, 16};
  const std::size_t after_pixels = size - pixels_end;
  if (pcx.planes != 1 || after_pixels == 0 || d[pixels_end] != kTrailingPaletteMark) return in_header;
  if (after_pixels < kTrailingPaletteBytes) return PaletteFound{nullptr, 0};
  if (d[size - kTrailingPaletteBytes] == kTrailingPaletteMark) return PaletteFound{d + size - kTrailingPaletteBytes + 1, 256};
  return PaletteFound{d + pixels_end + 1, 256};
}

// A read-only PACKFILE over a block of memory, so that Allegro's reader
// sees exactly the bytes that were checked.
struct MemoryReader {
  const unsigned char* data;
  std::size_t size;
  std::size_t pos;
};

MemoryReader& Reader(void* userdata) { return *static_cast<MemoryReader*>(userdata); }

const PACKFILE_VTABLE kMemoryVtable = {
    [](void*) { return 0; },
    [](void* u) {
      MemoryReader& r = Reader(u);
      return r.pos < r.size ? int{r.data[r.pos++]} : EOF;
    },
    [](int c, void* u) {
      MemoryReader& r = Reader(u);
      if (r.pos == 0) return EOF;
      --r.pos;
      return c;
    },
    [](void* p, long n, void* u) {
      MemoryReader& r = Reader(u);
      const long count = std::min<long>(n, r.size - r.pos);
      std::copy(r.data + r.pos, r.data + r.pos + count, static_cast<unsigned char*>(p));
      r.pos += count;
      return count;
    },
    [](int, void*) { return EOF; },
    [](const void*, long, void*) { return 0L; },
    [](void* u, int offset) {
      MemoryReader& r = Reader(u);
      if (offset < 0) return -1;
      r.pos += std::min<std::size_t>(offset, r.size - r.pos);
      return 0;
    },
    [](void* u) { return int{Reader(u).pos >= Reader(u).size}; },
    [](void*) { return 0; },
};

// Allegro's reader as it comes, without the conversion to the screen's
// depth that would go through its 6-bit palette.
BITMAP* LoadUnconverted(const unsigned char* data, std::size_t size) {
  MemoryReader reader{data, size, 0};
  PACKFILE* f = pack_fopen_vtable(&kMemoryVtable, &reader);
  if (!f) return nullptr;
  const int conversion = get_color_conversion();
  set_color_conversion(COLORCONV_NONE);
  // Allegro leaves the palette entries the file does not mention untouched.
  PALETTE unused = {};
  BITMAP* loaded = load_pcx_pf(f, unused);
  set_color_conversion(conversion);
  pack_fclose(f);
  return loaded;
}

void CopyPixels(BITMAP* loaded, const PaletteFound& found, RgbaPicture& picture) {
  std::vector<unsigned char> palette(256 * 3, 0);  // entries the file lacks are black
  std::copy_n(found.colours, 3 * found.entries, palette.begin());
  picture.w = loaded->w;
  picture.h = loaded->h;
  picture.pixels.assign(4 * std::size_t(loaded->w) * loaded->h, 0);
  unsigned char* out = picture.pixels.data();
  const bool paletted = bitmap_color_depth(loaded) == 8;
  for (int y = 0; y < loaded->h; ++y) {
    for (int x = 0; x < loaded->w; ++x, out += 4) {
      const int c = getpixel(loaded, x, y);
      if (paletted) {
        std::copy_n(&palette[3 * c], 3, out);
      } else {
        out[0] = getr24(c);
        out[1] = getg24(c);
        out[2] = getb24(c);
      }
      out[3] = 255;
    }
  }
}

// The run-length coding of Allegro's writer, which runs on from one plane of
// a row into the next and stops at the row's end: a run of up to 63 equal
// bytes is a count byte, 0xC0 | n, and the byte; a byte on its own stands
// alone unless its top two bits are set, which would read as a count.
std::size_t EncodeRow(const unsigned char* in, std::size_t size, unsigned char* out) {
  unsigned char* start = out;
  for (std::size_t i = 0; i < size;) {
    const unsigned char c = in[i];
    std::size_t run = 1;
    while (run < 63 && i + run < size && in[i + run] == c) ++run;
    if (run > 1 || (c & 0xC0) == 0xC0) *out++ = static_cast<unsigned char>(0xC0 | run);
    *out++ = c;
    i += run;
  }
  return static_cast<std::size_t>(out - start);
}

}  // namespace

bool LooksLikePcx(const unsigned char* d, std::size_t size) {
  return size >= kHeaderBytes && d[0] == 10 && d[2] == 1;
}

const char* ReadPcx(const unsigned char* data, std::size_t size, RgbaPicture& picture) {
  if (!LooksLikePcx(data, size)) return "not a PCX file";
  const PcxHeader pcx = ReadHeader(data);
  if (const char* problem = HeaderProblem(pcx)) return problem;
  const std::size_t pixels_end = PixelDataEnd(pcx, data, size);
  if (pixels_end == 0) return "truncated PCX";
  const PaletteFound palette = FindPalette(pcx, data, size, pixels_end);
  if (!palette.colours) return "truncated PCX palette";
  BITMAP* loaded = LoadUnconverted(data, size);
  if (!loaded) return "unreadable PCX";
  CopyPixels(loaded, palette, picture);
  destroy_bitmap(loaded);
  return nullptr;
}

void WritePcx(OutputFile& file, BITMAP* picture) {
  const int w = picture->w, h = picture->h;
  file.Put(10);  // ZSoft
  file.Put(5);   // version 3.0
  file.Put(1);   // run-length encoded
  file.Put(8);   // bits a plane
  file.PutLe16(0);  // first column and row
  file.PutLe16(0);
  file.PutLe16(w - 1);  // last column and row
  file.PutLe16(h - 1);
  file.PutLe16(320);  // dots an inch, across and down
  file.PutLe16(200);
  for (int i = 0; i < 48; ++i) file.Put(0);  // the 16-colour palette, unused
  file.Put(0);  // reserved
  file.Put(3);  // planes
  file.PutLe16(w);  // bytes a plane of each row
  file.PutLe16(1);  // colour, not grey
  file.PutLe16(w);  // screen size
  file.PutLe16(h);
  for (int i = 0; i < 54; ++i) file.Put(0);  // filler up to 128 bytes
  std::vector<unsigned char> planes(3 * std::size_t(w)), encoded(2 * planes.size());
  for (int y = 0; y < h && !file.Failed(); ++y) {
    RowAsPlanes(picture, y, planes.data());
    file.Write(encoded.data(), EncodeRow(planes.data(), planes.size(), encoded.data()));
  }
}

}  // namespace MAS
