// Allegro 4's own BMP and TGA readers write past their buffers on ordinary
// files (TGA run-length packets that cross scanlines, BMP RLE8 runs longer
// than a row), so BMP and TGA are decoded by stb_image instead, from
// memory and only after the picture's size has been checked, and the
// run-length BMPs that stb_image cannot read by a reader of our own. PNG
// goes through libpng, which inflates no more than the picture needs
// (stb_image inflates all the data there is, gigabytes from a few
// megabytes). PCX stays on Allegro's reader, which has held up, behind
// checks of our own.
//
// Allegro's BMP, TGA and PCX writers put a byte at a time and overlook a
// write that fails and is followed by ones that succeed, so those formats
// are written by writers of our own, a row at a time, through a file that
// checks every write. PNG files are too, compressed by ISA-L, many times
// faster than loadpng's default compression. PNG bytes in memory (the
// clipboard's) come from stb_image_write.
#include "kit/pictures/picture_file.h"

#include <allegro.h>
#include <fcntl.h>
#include <stb_image.h>
#include <stb_image_write.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "kit/pictures/bmp_file.h"
#include "kit/pictures/bmp_run_length.h"
#include "kit/pictures/output_file.h"
#include "kit/pictures/pcx_file.h"
#include "kit/pictures/png_file.h"
#include "kit/pictures/tga_file.h"

namespace MAS {

namespace {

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
    if (why && std::strcmp(why, "outofmem") == 0) return Refused("out of memory");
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

PictureRead Unread(Error error, std::string failure) { return PictureRead{nullptr, error, std::move(failure)}; }

std::string Because(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// Reads the whole of an open file into `bytes`; on failure says why.
PictureRead ReadOpenFile(int fd, std::vector<unsigned char>& bytes) {
  struct stat st;
  if (fstat(fd, &st) != 0) return Unread(Error::LOAD_FILE, Because("it cannot be read", errno));
  if (S_ISDIR(st.st_mode)) return Unread(Error::LOAD_FILE, "it is a folder, not a picture file");
  if (!S_ISREG(st.st_mode)) return Unread(Error::LOAD_FILE, "it is not a regular file");
  if (st.st_size > kMaxPictureFileBytes)
    return Unread(Error::LOAD_FILE, "it is larger than any picture this program reads");
  bytes.resize(st.st_size);
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Unread(Error::LOAD_FILE, Because("it cannot be read", errno));
    if (n == 0) break;  // cut short since: the decoder sees what is there
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return PictureRead{};
}

// A file descriptor closed when it goes out of scope.
struct OpenFile {
  int fd;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

PictureRead ReadWholeFile(const char* path, std::vector<unsigned char>& bytes) {
  if (!path || !*path) return Unread(Error::NO_FILE, "there is no such file");
  // Without O_NONBLOCK, opening a named pipe would wait for a writer before
  // it could be refused; a regular file reads the same either way.
  const OpenFile file{open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Unread(Error::NO_FILE, "there is no such file");
    return Unread(Error::LOAD_FILE, Because("it cannot be opened", errno));
  }
  return ReadOpenFile(file.fd, bytes);
}

}  // namespace

bool PictureSizeAllowed(long w, long h) {
  return w >= 1 && h >= 1 && w <= kMaxPictureSide && h <= kMaxPictureSide && w * h <= kMaxPicturePixels;
}

DecodedPicture DecodePicture(const unsigned char* data, std::size_t size) {
  switch (SniffFormat(data, size)) {
    case Format::PNG: return DecodeToRgba(ReadPng, data, size);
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

PictureRead ReadPicture(const char* path) {
  try {
    std::vector<unsigned char> bytes;
    PictureRead read = ReadWholeFile(path, bytes);
    if (read.error) return read;
    if (SniffFormat(bytes.data(), bytes.size()) == Format::UNKNOWN)
      return Unread(Error::LOAD_FILE, "it is not a BMP, TGA, PNG or PCX picture that can be read");
    DecodedPicture picture = DecodePicture(bytes.data(), bytes.size());
    if (!picture.bitmap) return Unread(Error::LOAD_FILE, picture.failure);
    read.bitmap = picture.bitmap;
    return read;
  } catch (const std::bad_alloc&) {
    return Unread(Error::LOAD_FILE, "there is not enough memory to read it");
  }
}

PictureFormat PictureFormatOf(const char* name) {
  const char* extension = get_extension(name);
  if (ustricmp(extension, "pcx") == 0) return PictureFormat::PCX;
  if (ustricmp(extension, "tga") == 0) return PictureFormat::TGA;
  if (ustricmp(extension, "png") == 0) return PictureFormat::PNG;
  return PictureFormat::BMP;
}

const char* FormatSizeProblem(PictureFormat format, int w, int h) {
  if (format == PictureFormat::TGA && (w > kMaxTgaSide || h > kMaxTgaSide))
    return "a TGA holds at most 65535 pixels a side";
  if (format == PictureFormat::PCX && (w > kMaxPcxSide || h > kMaxPcxSide))
    return "a PCX holds at most 65535 pixels a side";
  return nullptr;
}

bool WritePicture(const char* path, BITMAP* picture, PictureFormat format, const std::atomic<bool>* cancelled) {
  if (!path || !picture) {
    errno = EINVAL;
    return false;
  }
  if (FormatSizeProblem(format, picture->w, picture->h)) {
    errno = EFBIG;
    return false;
  }
  try {
    OutputFile file(path, cancelled);
    if (format == PictureFormat::BMP) WriteBmp(file, picture);
    if (format == PictureFormat::PNG) WritePng(file, picture);
    if (format == PictureFormat::TGA) WriteTga(file, picture);
    if (format == PictureFormat::PCX) WritePcx(file, picture);
    return file.Close();
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
}

Error Bitmap::Load(const char* path) {
  PictureRead read = ReadPicture(path);
  Adopt(read.bitmap);
  return read.error;
}

bool Bitmap::Save(const char* path) const { return WritePicture(path, bmp_, PictureFormatOf(path)); }

}  // namespace MAS
