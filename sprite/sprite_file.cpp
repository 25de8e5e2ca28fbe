#include "sprite/sprite_file.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/safe_write.h"

namespace {

constexpr size_t kMaxNameBytes = 255;       // a name's length is one byte
constexpr size_t kFrameRecordBytes = 8;     // x, y, angle, stretch, visible, flip
constexpr const char* kEndsEarly = "the file ends early";

using Bytes = std::vector<uint8_t>;

void putle16(Bytes& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

void putle32(Bytes& out, uint32_t v) {
  putle16(out, v & 0xFFFF);
  putle16(out, v >> 16);
}

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16; }

// A length byte and the name's bytes, at most 255 of them.
void putname(Bytes& out, const std::string& name) {
  const size_t length = std::min(name.size(), kMaxNameBytes);
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), name.begin(), name.begin() + length);
}

bool putbytes(PACKFILE* f, const Bytes& bytes) {
  const long n = static_cast<long>(bytes.size());
  return pack_fwrite(bytes.data(), n, f) == n;
}

bool readexactly(PACKFILE* f, void* out, long n) { return n == 0 || pack_fread(out, n, f) == n; }

// One picture row as red, green and blue bytes, and back. 32-bit pictures,
// the usual case, go straight through their line, with Allegro's channel
// shifts read once a row rather than once a pixel; other depths go through
// Allegro's pixel functions.
void rowtorgb(BITMAP* picture, int y, uint8_t* __restrict rgb) {
  const int depth = bitmap_color_depth(picture);
  if (depth == 32) {
    const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32, w = picture->w;
    const uint32_t* __restrict line = reinterpret_cast<const uint32_t*>(picture->line[y]);
    for (int x = 0; x < w; ++x) {
      rgb[3 * x] = static_cast<uint8_t>(line[x] >> rs);
      rgb[3 * x + 1] = static_cast<uint8_t>(line[x] >> gs);
      rgb[3 * x + 2] = static_cast<uint8_t>(line[x] >> bs);
    }
    return;
  }
  for (int x = 0; x < picture->w; ++x, rgb += 3) {
    const int c = getpixel(picture, x, y);
    rgb[0] = getr_depth(depth, c);
    rgb[1] = getg_depth(depth, c);
    rgb[2] = getb_depth(depth, c);
  }
}

void rgbtorow(const uint8_t* __restrict rgb, BITMAP* picture, int y) {
  const int depth = bitmap_color_depth(picture);
  if (depth == 32) {
    const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32, w = picture->w;
    uint32_t* __restrict line = reinterpret_cast<uint32_t*>(picture->line[y]);
    for (int x = 0; x < w; ++x)
      line[x] = uint32_t{rgb[3 * x]} << rs | uint32_t{rgb[3 * x + 1]} << gs | uint32_t{rgb[3 * x + 2]} << bs;
    return;
  }
  for (int x = 0; x < picture->w; ++x, rgb += 3) putpixel(picture, x, y, makecol_depth(depth, rgb[0], rgb[1], rgb[2]));
}

Bytes headerbytes(const SpriteDocument& document) {
  Bytes out;
  putle32(out, static_cast<uint32_t>(document.tiles.size()));
  for (int corner : {document.x1, document.y1, document.x2, document.y2}) putle32(out, static_cast<uint32_t>(corner));
  for (int f = 0; f < kFrames; ++f) {
    const std::string& name = document.framenames[f];
    // A default name, or none at all, is stored as nothing and read back as
    // the frame's number.
    if (name.empty() || name == defaultframename(f)) out.push_back(0);
    else putname(out, name);
  }
  return out;
}

// An object's record up to its has-picture byte.
Bytes objectbytes(const std::string& name, const Tile& t) {
  Bytes out;
  putname(out, name);
  const size_t pathlength = strnlen(t.path, kPathSize - 1);
  putle16(out, static_cast<unsigned>(pathlength));
  out.insert(out.end(), t.path, t.path + pathlength);
  for (int f = 0; f < kFrames; ++f) {
    putle16(out, static_cast<uint16_t>(t.x[f]));
    putle16(out, static_cast<uint16_t>(t.y[f]));
    out.push_back(t.angle[f]);
    out.push_back(t.stretch[f]);
    out.push_back(t.visible[f]);
    out.push_back(t.flip[f]);
  }
  return out;
}

const char* readname(PACKFILE* f, std::string& name) {
  uint8_t length = 0;
  if (!readexactly(f, &length, 1)) return kEndsEarly;
  name.assign(length, '\0');
  if (!readexactly(f, name.data(), length)) return kEndsEarly;
  return nullptr;
}

const char* readpath(PACKFILE* f, Tile& t) {
  uint8_t field[2];
  if (!readexactly(f, field, 2)) return kEndsEarly;
  const uint16_t length = le16(field);
  if (length >= kPathSize) return "a picture path is 1024 bytes or longer";
  std::memset(t.path, 0, kPathSize);
  if (!readexactly(f, t.path, length)) return kEndsEarly;
  return nullptr;
}

const char* readframes(PACKFILE* f, Tile& t) {
  uint8_t records[kFrames * kFrameRecordBytes];
  if (!readexactly(f, records, sizeof records)) return kEndsEarly;
  for (int i = 0; i < kFrames; ++i) {
    const uint8_t* r = records + i * kFrameRecordBytes;
    t.x[i] = static_cast<int16_t>(le16(r));
    t.y[i] = static_cast<int16_t>(le16(r + 2));
    t.angle[i] = r[4];
    t.stretch[i] = r[5];
    t.visible[i] = r[6];
    t.flip[i] = r[7];
  }
  return nullptr;
}

const char* readpicture(PACKFILE* f, Tile& t) {
  uint8_t haspicture = 0;
  if (!readexactly(f, &haspicture, 1)) return kEndsEarly;
  t.hasbitmap = haspicture != 0;
  if (!t.hasbitmap) return nullptr;
  MAS::DecodedPicture picture = get_bmp(f);
  if (!picture.bitmap) return picture.failure;
  t.Adopt(picture.bitmap);
  return nullptr;
}

const char* readobject(PACKFILE* f, SpriteDocument& document) {
  std::string name;
  if (const char* failure = readname(f, name)) return failure;
  Tile& t = document.addobject(std::move(name));
  if (const char* failure = readpath(f, t)) return failure;
  if (const char* failure = readframes(f, t)) return failure;
  return readpicture(f, t);
}

// Allegro's pack_fclose reports success even when flushing the last of the
// compressed data failed; the failure only shows in allegro_errno.
bool closewritten(PACKFILE* f) {
  *allegro_errno = 0;
  const int closed = pack_fclose(f);
  return closed == 0 && *allegro_errno == 0;
}

}  // namespace

bool add_bmp(PACKFILE* f, BITMAP* picture) {
  Bytes size;
  putle32(size, static_cast<uint32_t>(picture->w));
  putle32(size, static_cast<uint32_t>(picture->h));
  if (!putbytes(f, size)) return false;
  Bytes row(3 * static_cast<size_t>(picture->w));
  for (int y = picture->h - 1; y >= 0; --y) {
    rowtorgb(picture, y, row.data());
    if (!putbytes(f, row)) return false;
  }
  return true;
}

MAS::DecodedPicture get_bmp(PACKFILE* f) {
  uint8_t size[8];
  if (!readexactly(f, size, sizeof size)) return {nullptr, kEndsEarly};
  const long w = static_cast<int32_t>(le32(size)), h = static_cast<int32_t>(le32(size + 4));
  if (!MAS::PictureSizeAllowed(w, h)) return {nullptr, "a picture's size is zero, negative or too large"};
  BITMAP* picture = MAS::CreateMemoryBitmap(w, h);
  if (!picture) return {nullptr, "there is not enough memory for a picture"};
  Bytes row(3 * w);
  for (long y = h - 1; y >= 0; --y) {
    if (!readexactly(f, row.data(), static_cast<long>(row.size()))) {
      destroy_bitmap(picture);
      return {nullptr, kEndsEarly};
    }
    rgbtorow(row.data(), picture, y);
  }
  return {picture, nullptr};
}

bool writespritefile(PACKFILE* f, const SpriteDocument& document) {
  if (!putbytes(f, headerbytes(document))) return false;
  for (size_t i = 0; i < document.tiles.size(); ++i) {
    const Tile& t = *document.tiles[i];
    if (!putbytes(f, objectbytes(document.names[i], t))) return false;
    // A picture can only be stored when there is one.
    const bool haspicture = t.hasbitmap && t.bmp();
    if (pack_putc(haspicture ? 1 : 0, f) == EOF) return false;
    if (haspicture && !add_bmp(f, t.bmp())) return false;
  }
  return pack_ferror(f) == 0;
}

const char* readspritefile(PACKFILE* f, SpriteDocument& document) {
  uint8_t header[20];
  if (!readexactly(f, header, sizeof header)) return kEndsEarly;
  const uint32_t count = le32(header);
  if (count > kMaxObjects) return "it claims more than 255 objects";
  document.x1 = static_cast<int32_t>(le32(header + 4));
  document.y1 = static_cast<int32_t>(le32(header + 8));
  document.x2 = static_cast<int32_t>(le32(header + 12));
  document.y2 = static_cast<int32_t>(le32(header + 16));
  for (int i = 0; i < kFrames; ++i) {
    std::string name;
    if (const char* failure = readname(f, name)) return failure;
    document.framenames[i] = name.empty() ? defaultframename(i) : name;
  }
  for (uint32_t i = 0; i < count; ++i)
    if (const char* failure = readobject(f, document)) return failure;
  if (pack_getc(f) != EOF) return "there is more data after the last object";
  return nullptr;
}

std::string savespritefile(const char* path, const SpriteDocument& document) {
  return writesafely(path, [&](const char* temporary) {
    PACKFILE* f = pack_fopen(temporary, F_WRITE_PACKED);
    if (!f) return false;
    const bool written = writespritefile(f, document);
    return closewritten(f) && written;
  });
}

std::string loadspritefile(const char* path, SpriteDocument& document) {
  errno = 0;
  PACKFILE* f = pack_fopen(path, F_READ_PACKED);
  if (!f) {
    // Allegro says EDOM when the file lacks the packed-file header.
    if (errno == EDOM) return "it is not a sprite file";
    return std::string("it cannot be opened: ") + std::strerror(errno ? errno : EIO);
  }
  const char* failure = readspritefile(f, document);
  if (failure == kEndsEarly && pack_ferror(f)) failure = "it cannot be read";
  pack_fclose(f);
  return failure ? failure : "";
}
