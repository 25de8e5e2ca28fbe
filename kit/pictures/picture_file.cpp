// Allegro 4's own BMP and TGA readers write past their buffers on ordinary
// files (TGA run-length packets that cross scanlines, BMP RLE8 runs longer
// than a row), so BMP, TGA and PNG are decoded by stb_image instead, from
// memory and only after the picture's size has been checked, and the
// run-length BMPs that stb_image cannot read by a reader of our own. PCX
// stays on Allegro's reader, which has held up, behind checks of our own.
// Writing files stays on Allegro and loadpng; PNG bytes in memory come from
// stb_image_write.
#include "kit/pictures/picture_file.h"

#include <allegro.h>
#include <loadpng.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "kit/pictures/bmp_file.h"
#include "kit/pictures/bmp_run_length.h"
#include "kit/pictures/pcx_file.h"
#include "kit/pictures/tga_file.h"

namespace MAS {

namespace {

// Nothing legitimate is bigger than the largest picture stored raw at four
// bytes a pixel, plus room for headers and palettes.
constexpr long kMaxFileBytes = 4 * kMaxPicturePixels + 1024 * 1024;

enum class Format { UNKNOWN, BMP, PNG, TGA, PCX };

DecodedPicture Refused(const char* why) { return DecodedPicture{nullptr, why}; }

// Formats are told apart by their first bytes, not by the file name: pictures
// are often misnamed, and each decoder is only safe on the format it was
// checked for. Allegro's PCX reader would take any bytes for a PCX, and
// stb_image, left to guess, would also try JPEG, GIF, PSD and others that
// this program never promised to read.
Format SniffFormat(const unsigned char* d, std::size_t size) {
  static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::equal(kPngSignature, kPngSignature + 8, d)) return Format::PNG;
  if (size >= 2 && d[0] == 'B' && d[1] == 'M') return Format::BMP;
  if (LooksLikePcx(d, size)) return Format::PCX;
  if (LooksLikeTga(d, size)) return Format::TGA;
  return Format::UNKNOWN;
}

// Files that never use their alpha channel often store it as all zeros
// (Allegro's own TGA writer and loadpng do, from 32-bit bitmaps); such a
// picture is meant to be opaque, not invisible.
bool AlphaIsUsed(const unsigned char* rgba, long pixels) {
  for (long i = 0; i < pixels; ++i)
    if (rgba[4 * i + 3] != 0) return true;
  return false;
}

DecodedPicture BitmapFromRgba(const unsigned char* rgba, int w, int h, bool mirrored) {
  BITMAP* b = create_bitmap(w, h);
  if (!b) return Refused("out of memory");
  const int depth = bitmap_color_depth(b);
  const int mask = makecol_depth(depth, 255, 0, 255);
  const bool alpha_used = AlphaIsUsed(rgba, long{w} * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = rgba + 4 * (long{y} * w + (mirrored ? w - 1 - x : x));
      const bool transparent = alpha_used && p[3] < 128;
      putpixel(b, x, y, transparent ? mask : makecol_depth(depth, p[0], p[1], p[2]));
    }
  }
  return DecodedPicture{b, nullptr};
}

DecodedPicture DecodeWithStb(const StbInput& input, const unsigned char* data, std::size_t size) {
  if (input.failure) return Refused(input.failure);
  if (!input.rewritten.empty()) {
    data = input.rewritten.data();
    size = input.rewritten.size();
  }
  if (size > INT_MAX) return Refused("file too large");
  const int length = static_cast<int>(size);
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return Refused("unsupported or corrupt header");
  // stb gives a top-down BMP's height as negative until it has loaded it.
  if (!PictureSizeAllowed(w, std::abs(h))) return Refused("picture too large");
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(stbi_load_from_memory(data, length, &w, &h, &channels, 4),
                                                 stbi_image_free);
  if (!rgba) {
    const char* why = stbi_failure_reason();
    return Refused(why ? why : "corrupt picture");
  }
  if (!PictureSizeAllowed(w, h)) return Refused("picture too large");
  return BitmapFromRgba(rgba.get(), w, h, input.mirrored);
}

using RgbaReader = const char* (*)(const unsigned char*, std::size_t, RgbaPicture&);

DecodedPicture DecodeToRgba(RgbaReader read, const unsigned char* data, std::size_t size) {
  RgbaPicture picture;
  if (const char* problem = read(data, size, picture)) return Refused(problem);
  return BitmapFromRgba(picture.pixels.data(), picture.w, picture.h, false);
}

// NO_FILE when there is nothing at the path, LOAD_FILE when it cannot be read.
Error ReadWholeFile(const char* path, std::vector<unsigned char>& bytes) {
  if (!path || !*path) return Error::NO_FILE;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path, "rb"), std::fclose);
  if (!f) return errno == ENOENT || errno == ENOTDIR ? Error::NO_FILE : Error::LOAD_FILE;
  struct stat st;
  if (fstat(fileno(f.get()), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) return Error::LOAD_FILE;
  bytes.resize(st.st_size);
  if (std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size()) return Error::LOAD_FILE;
  return Error::NONE;
}

using PictureWriter = int (*)(const char*, BITMAP*, const RGB*);

// A name without a known extension still gets a picture a user can open.
PictureWriter WriterFor(const char* path) {
  const char* extension = get_extension(path);
  if (ustricmp(extension, "pcx") == 0) return save_pcx;
  if (ustricmp(extension, "tga") == 0) return save_tga;
  if (ustricmp(extension, "png") == 0) return save_png;
  return save_bmp;
}

}  // namespace

bool PictureSizeAllowed(long w, long h) {
  return w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

DecodedPicture DecodePicture(const unsigned char* data, std::size_t size) {
  switch (SniffFormat(data, size)) {
    case Format::PNG: return DecodeWithStb(StbInput{}, data, size);
    case Format::BMP:
      if (IsRunLengthBmp(data, size)) return DecodeToRgba(ReadRunLengthBmp, data, size);
      return DecodeWithStb(PrepareBmpForStb(data, size), data, size);
    case Format::TGA: return DecodeWithStb(PrepareTgaForStb(data, size), data, size);
    case Format::PCX: return DecodeToRgba(ReadPcx, data, size);
    case Format::UNKNOWN: break;
  }
  return Refused("not a BMP, TGA, PNG or PCX file");
}

std::string EncodePng(BITMAP* picture) {
  if (!picture || !PictureSizeAllowed(picture->w, picture->h)) return "";
  const int depth = bitmap_color_depth(picture);
  std::vector<unsigned char> rgba(4 * static_cast<std::size_t>(picture->w) * picture->h);
  unsigned char* p = rgba.data();
  for (int y = 0; y < picture->h; ++y)
    for (int x = 0; x < picture->w; ++x, p += 4) {
      const int c = getpixel(picture, x, y);
      p[0] = static_cast<unsigned char>(getr_depth(depth, c));
      p[1] = static_cast<unsigned char>(getg_depth(depth, c));
      p[2] = static_cast<unsigned char>(getb_depth(depth, c));
      const bool masked = p[0] == 255 && p[1] == 0 && p[2] == 255;
      p[3] = masked ? 0 : 255;
    }
  std::string png;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), size);
  };
  if (!stbi_write_png_to_func(append, &png, picture->w, picture->h, 4, rgba.data(), 4 * picture->w)) return "";
  return png;
}

bool WritePicture(const char* path, BITMAP* picture) {
  if (!path || !picture) return false;
  PictureWriter writer = WriterFor(path);
  // Through 24 bits: from a 32-bit bitmap, Allegro's TGA writer and loadpng
  // both store the unused fourth byte as alpha, and it is zero.
  BITMAP* rgb = create_bitmap_ex(24, picture->w, picture->h);
  if (!rgb) return false;
  blit(picture, rgb, 0, 0, 0, 0, picture->w, picture->h);
  PALETTE palette = {};
  // Allegro's writers report success even when flushing the end of the file
  // fails; that failure only shows in allegro_errno.
  *allegro_errno = 0;
  const bool written = writer(path, rgb, palette) == 0 && *allegro_errno == 0;
  destroy_bitmap(rgb);
  return written;
}

Error Bitmap::Load(const char* path) {
  Destroy();
  std::vector<unsigned char> bytes;
  if (Error read = ReadWholeFile(path, bytes)) return read;
  DecodedPicture picture = DecodePicture(bytes.data(), bytes.size());
  if (!picture.bitmap) return Error::LOAD_FILE;
  Adopt(picture.bitmap);
  return Error::NONE;
}

bool Bitmap::Save(const char* path) const { return WritePicture(path, bmp_); }

}  // namespace MAS
