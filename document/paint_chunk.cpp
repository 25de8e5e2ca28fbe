/*
 * Packs the paint layer and the pink mask into one compressed chunk and unpacks them again.
 * addpaintchunk writes a fixed header and then a single zlib stream; takepaintchunk checks the
 * header before it allocates, and tells from the unpacked length whether a mask is there. putpaint
 * copies the result into the global layer and mask, which must already have the paint's size, as
 * fitpaintlayer gives them.
 */
#include "document/paint_chunk.h"

#include <allegro.h>
#include <zlib.h>

#include <algorithm>

#include "document/paint_layer.h"
#include "document/pinkmap.h"
#include "kit/pictures/picture_file.h"
#include "sprite/file_extension.h"
#include "sprite/little_endian.h"

namespace {

constexpr const char* kTag = "PANT";
// 2 for the object and 4 each for width and height, which puts them at offsets 0, 2 and 6.
constexpr std::size_t kHeaderBytes = 10;

}  // namespace

void addpaintchunk(std::vector<KeptChunk>& chunks, int object, const PaintState& paint) {
  const MAS::Bitmap& layer = paint.layer;
  if (!layer || object < 0) return;
  const int w = layer.w(), h = layer.h();
  const std::size_t pixels = static_cast<std::size_t>(w) * h;
  std::vector<uint8_t> raw;
  raw.reserve(pixels * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int c = layer.GetPixel(x, y);
      raw.push_back(getr(c));
      raw.push_back(getg(c));
      raw.push_back(getb(c));
    }
  // A mask of another size is left out, and the length alone records that: a 10 x 10 layer gives
  // 300 bytes without a mask and 400 with one.
  if (paint.maskw == w && paint.maskh == h && paint.mask.size() == pixels)
    raw.insert(raw.end(), paint.mask.begin(), paint.mask.end());

  KeptChunk chunk{kTag, {}};
  putle16(chunk.data, static_cast<unsigned>(object));
  putle32(chunk.data, static_cast<uint32_t>(w));
  putle32(chunk.data, static_cast<uint32_t>(h));
  // compressBound gives the worst case to make room for; compress2 then sets packed to the true
  // length, and the second resize cuts off the rest.
  uLongf packed = compressBound(raw.size());
  chunk.data.resize(kHeaderBytes + packed);
  if (compress2(chunk.data.data() + kHeaderBytes, &packed, raw.data(), raw.size(), Z_BEST_SPEED) != Z_OK) return;
  chunk.data.resize(kHeaderBytes + packed);
  // Paint too large for an extension a reader takes stays out, rather than
  // making the whole file unreadable.
  if (chunk.data.size() > kMaxExtensionBytes / 2) return;
  chunks.push_back(std::move(chunk));
}

std::optional<UnmergedPaint> takepaintchunk(std::vector<KeptChunk>& chunks) {
  std::optional<UnmergedPaint> found;
  for (auto it = chunks.begin(); it != chunks.end();) {
    if (it->tag != kTag) {
      ++it;
      continue;
    }
    const std::vector<uint8_t>& data = it->data;
    // A chunk that fails a check leaves found empty, so a later one can still supply the paint.
    // Each is erased either way.
    if (!found && data.size() > kHeaderBytes) {
      UnmergedPaint paint;
      paint.object = le16(data.data());
      const uint32_t w = le32(data.data() + 2), h = le32(data.data() + 6);
      // The sizes come from the file, so they are bounded before they are narrowed to int and
      // before cells * 4 bytes are allocated.
      if (w > 0 && h > 0 && MAS::PictureSizeAllowed(w, h)) {
        paint.w = static_cast<int>(w);
        paint.h = static_cast<int>(h);
        const std::size_t cells = static_cast<std::size_t>(w) * h;
        std::vector<uint8_t> raw(cells * 4);
        // Goes in as the room available and comes out as the bytes unpacked; a stream that needs
        // more room fails instead of running over.
        uLongf size = raw.size();
        if (uncompress(raw.data(), &size, data.data() + kHeaderBytes, data.size() - kHeaderBytes) == Z_OK &&
            (size == cells * 3 || size == cells * 4)) {
          paint.pixels.assign(raw.begin(), raw.begin() + cells * 3);
          if (size == cells * 4) paint.mask.assign(raw.begin() + cells * 3, raw.end());
          found = std::move(paint);
        }
      }
    }
    it = chunks.erase(it);
  }
  return found;
}

void putpaint(const UnmergedPaint& paint) {
  // Paint for another size is dropped, since the copy below walks the layer by the paint's width
  // and height.
  if (!drawlayer || drawlayer.w() != paint.w || drawlayer.h() != paint.h) return;
  BITMAP* layer = drawlayer.Drawable();
  const uint8_t* p = paint.pixels.data();
  for (int y = 0; y < paint.h; ++y)
    for (int x = 0; x < paint.w; ++x, p += 3) putpixel(layer, x, y, makecol(p[0], p[1], p[2]));
  drawlayer.Changed();
  if (!paint.mask.empty() && pinkmap.data && pinkmap.w == paint.w && pinkmap.h == paint.h) {
    std::copy(paint.mask.begin(), paint.mask.end(), pinkmap.data);
    // The cells were written directly, past the methods that renew the serial.
    pinkmap.serial = MAS::NewSerial();
  }
}
