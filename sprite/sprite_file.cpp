#include "sprite/sprite_file.h"

#include <allegro.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "kit/pictures/picture_file.h"
#include "kit/pictures/pixel_pages.h"
#include "kit/pictures/utf8.h"
#include "sprite/byte_source.h"
#include "sprite/file_extension.h"
#include "sprite/little_endian.h"
#include "sprite/packed_file.h"
#include "sprite/safe_write.h"

namespace {

constexpr size_t kMaxNameBytes = 255;       // a name's length is one byte
constexpr size_t kFrameRecordBytes = 8;     // x, y, angle, stretch, visible, flip
constexpr const char* kEndsEarly = "the file ends early";

// The longest stream a document can make: every frame renamed with 255
// bytes, and 255 objects of the longest name and path and the largest
// picture. A file holds no more than that stream stored as literals, one
// flag byte to eight of them, behind the packed file's header; anything
// larger is no sprite file, whatever it holds.
constexpr size_t kMaxStreamBytes =
    20 + kFrames * (1 + kMaxNameBytes) +
    kMaxObjects * (1 + kMaxNameBytes + 2 + (kPathSize - 1) + kFrames * kFrameRecordBytes + 1 + 8 +
                   3 * static_cast<size_t>(MAS::kMaxPicturePixels)) +
    kMaxExtensionBytes;
constexpr size_t kMaxFileBytes = 4 + kMaxStreamBytes + (kMaxStreamBytes + 7) / 8;

using Bytes = std::vector<uint8_t>;


// A length byte and the name's bytes, at most 255 of them, cut where a
// character ends: half a character would read back as U+FFFD.
void putname(Bytes& out, const std::string& name) {
  const size_t length = MAS::FittingLength(name, kMaxNameBytes);
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), name.begin(), name.begin() + length);
}

bool putbytes(PACKFILE* f, const Bytes& bytes) {
  const long n = static_cast<long>(bytes.size());
  return pack_fwrite(bytes.data(), n, f) == n;
}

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

// The stream, taken from the front a field or a pixel row at a time.
class StreamReader {
 public:
  explicit StreamReader(ByteSource& source) : source_(source), buffer_(kBufferBytes) {}
  // The next n bytes, or null when fewer are left. They stay until the
  // next call.
  const uint8_t* take(size_t n) {
    if (end_ - at_ < n) {
      std::memmove(buffer_.data(), buffer_.data() + at_, end_ - at_);
      end_ -= at_;
      at_ = 0;
      if (buffer_.size() < n) buffer_.resize(n);
      end_ += source_.read(buffer_.data() + end_, buffer_.size() - end_);
      if (end_ < n) return nullptr;
    }
    const uint8_t* bytes = buffer_.data() + at_;
    at_ += n;
    return bytes;
  }
  // Whatever is left, but at most `limit` bytes and one more, enough to
  // tell a longer rest.
  std::vector<uint8_t> rest(size_t limit) {
    std::vector<uint8_t> bytes(buffer_.begin() + static_cast<long>(at_), buffer_.begin() + static_cast<long>(end_));
    at_ = end_;
    while (bytes.size() <= limit) {
      const size_t had = bytes.size();
      bytes.resize(std::min(limit + 1, had + kBufferBytes));
      const size_t got = source_.read(bytes.data() + had, bytes.size() - had);
      bytes.resize(had + got);
      if (got == 0) break;
    }
    if (bytes.size() > limit + 1) bytes.resize(limit + 1);
    return bytes;
  }
  uint64_t mostleft() const { return (end_ - at_) + source_.mostleft(); }

 private:
  static constexpr size_t kBufferBytes = 64 * 1024;  // the widest picture's row fits
  ByteSource& source_;
  std::vector<uint8_t> buffer_;
  size_t at_ = 0, end_ = 0;
};

const char* readname(StreamReader& in, std::string& name) {
  const uint8_t* length = in.take(1);
  if (!length) return kEndsEarly;
  const uint8_t* bytes = in.take(*length);
  if (!bytes) return kEndsEarly;
  name.assign(reinterpret_cast<const char*>(bytes), *length);
  return nullptr;
}

const char* readpath(StreamReader& in, Tile& t) {
  const uint8_t* field = in.take(2);
  if (!field) return kEndsEarly;
  const uint16_t length = le16(field);
  if (length >= kPathSize) return "a picture path is 1024 bytes or longer";
  const uint8_t* bytes = in.take(length);
  if (!bytes) return kEndsEarly;
  std::memset(t.path, 0, kPathSize);
  std::memcpy(t.path, bytes, length);
  return nullptr;
}

const char* readframes(StreamReader& in, Tile& t) {
  const uint8_t* records = in.take(kFrames * kFrameRecordBytes);
  if (!records) return kEndsEarly;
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

// A pixel dump into a new memory bitmap of the current colour depth, owned
// by the caller, filled row by row as the stream comes. Its rows must fit
// in what can be left of the stream before the bitmap is made, so a dump
// cut short costs no allocation much larger than the file.
MAS::DecodedPicture readpixeldump(StreamReader& in) {
  const uint8_t* size = in.take(8);
  if (!size) return {nullptr, kEndsEarly};
  const long w = static_cast<int32_t>(le32(size)), h = static_cast<int32_t>(le32(size + 4));
  if (!MAS::PictureSizeAllowed(w, h)) return {nullptr, "a picture's size is zero, negative or too large"};
  const size_t rowbytes = 3 * static_cast<size_t>(w);
  if (rowbytes * h > in.mostleft()) return {nullptr, kEndsEarly};
  std::unique_ptr<BITMAP, void (*)(BITMAP*)> picture(MAS::CreateMemoryBitmap(w, h), destroy_bitmap);
  if (!picture) return {nullptr, "there is not enough memory for a picture"};
  MAS::AdviseHugePixelPages(picture.get(), false);
  for (long y = h - 1; y >= 0; --y) {
    const uint8_t* row = in.take(rowbytes);
    if (!row) return {nullptr, kEndsEarly};
    rgbtorow(row, picture.get(), y);
  }
  return {picture.release(), nullptr};
}

const char* readpicture(StreamReader& in, Tile& t) {
  const uint8_t* haspicture = in.take(1);
  if (!haspicture) return kEndsEarly;
  t.hasbitmap = *haspicture != 0;
  if (!t.hasbitmap) return nullptr;
  MAS::DecodedPicture picture = readpixeldump(in);
  if (!picture.bitmap) return picture.failure;
  t.Adopt(picture.bitmap);
  return nullptr;
}

const char* readobject(StreamReader& in, SpriteDocument& document, FileProgress* progress) {
  std::string name;
  if (const char* failure = readname(in, name)) return failure;
  if (progress) progress->setobjectname(name);
  Tile& t = document.addobject(std::move(name));
  if (const char* failure = readpath(in, t)) return failure;
  if (const char* failure = readframes(in, t)) return failure;
  return readpicture(in, t);
}

// The stream's length, as writespritefile writes it.
uint64_t streamlength(const SpriteDocument& document) {
  uint64_t length = headerbytes(document).size();
  for (size_t i = 0; i < document.tiles.size(); ++i) {
    const Tile& t = *document.tiles[i];
    length += objectbytes(document.names[i], t).size() + 1;
    if (t.hasbitmap && t.bmp()) length += 8 + 3 * static_cast<uint64_t>(t.w()) * static_cast<uint64_t>(t.h());
  }
  return length;
}

// The stream's header and frame names, then its object records, each
// counted in `progress` when given.
const char* readstream(ByteSource& source, SpriteDocument& document, ExtensionReading* reading,
                       FileProgress* progress = nullptr) {
  StreamReader in(source);
  const uint8_t* header = in.take(20);
  if (!header) return kEndsEarly;
  const uint32_t count = le32(header);
  if (count > kMaxObjects) return "it claims more than 255 objects";
  document.x1 = static_cast<int32_t>(le32(header + 4));
  document.y1 = static_cast<int32_t>(le32(header + 8));
  document.x2 = static_cast<int32_t>(le32(header + 12));
  document.y2 = static_cast<int32_t>(le32(header + 16));
  for (int i = 0; i < kFrames; ++i) {
    std::string name;
    if (const char* failure = readname(in, name)) return failure;
    document.framenames[i] = name.empty() ? defaultframename(i) : name;
  }
  if (progress) progress->objects = static_cast<int>(count);
  for (uint32_t i = 0; i < count; ++i) {
    if (progress) progress->object = static_cast<int>(i);
    if (const char* failure = readobject(in, document, progress)) return failure;
  }
  // The object records end here; only the extension may follow.
  const std::vector<uint8_t> rest = in.rest(kMaxExtensionBytes);
  ExtensionReading plainreading;
  return readextension(rest.data(), rest.size(), document, reading ? *reading : plainreading);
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
  if (!putbytes(f, extensionbytes(document))) return false;
  return pack_ferror(f) == 0;
}

const char* readspritestream(const uint8_t* stream, size_t size, SpriteDocument& document,
                             ExtensionReading* reading) {
  MemorySource source(stream, size);
  return readstream(source, document, reading);
}

const char* readspritefile(const uint8_t* file, size_t size, SpriteDocument& document, ExtensionReading* reading) {
  MemorySource source(file, size);
  Unpacker stream(source);
  if (!stream.ispacked()) return "it is not a sprite file";
  return readstream(stream, document, reading);
}

bool writespritefileat(const char* path, const SpriteDocument& document, FileProgress* progress) {
  PACKFILE* f = openpackedforwriting(path, progress);
  if (!f) return false;
  const bool written = writespritefile(f, document);
  return pack_fclose(f) == 0 && written;
}

std::string savespritefile(const char* path, const SpriteDocument& document, FileProgress* progress) {
  if (progress) progress->total = streamlength(document);
  return writesafely(path, [&](const char* temporary) { return writespritefileat(temporary, document, progress); });
}

std::string loadspritefile(const char* path, SpriteDocument& document, ExtensionReading* reading,
                           FileProgress* progress) {
  try {
    FileSource file(path, progress);
    if (!file.problem().empty()) return file.problem();
    if (file.size() > kMaxFileBytes) return "it is larger than any sprite file can be";
    Unpacker stream(file);
    const char* failure = stream.ispacked() ? readstream(stream, document, reading, progress)
                                              : "it is not a sprite file";
    // A read that failed cut the stream short, whatever the reader made of it.
    if (!file.problem().empty()) return file.problem();
    return failure ? failure : "";
  } catch (const std::bad_alloc&) {
    return "there is not enough memory to read it";
  }
}
