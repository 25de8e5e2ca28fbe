#include "kit/pictures/png_file.h"

#include <allegro.h>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#include <png.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "kit/pictures/output_file.h"
#include "kit/pictures/picture_file.h"
#include "kit/pictures/pixel_rows.h"

namespace MAS {

namespace {

// What libpng is given and what it makes of it. Its own messages are made
// in buffers that do not outlive the call, so its errors are told in words
// of our own.
struct PngRead {
  RgbaPicture& picture;
  std::vector<png_bytep> rows;
  bool ended = false;  // the file's end mark was reached
  const char* failure = nullptr;
};

PngRead& ReadOf(png_structp png) { return *static_cast<PngRead*>(png_get_progressive_ptr(png)); }

void Refuse(png_structp png, const char* why) {
  ReadOf(png).failure = why;
  png_longjmp(png, 1);
}

void StopAtError(png_structp png, png_const_charp) {
  PngRead& read = *static_cast<PngRead*>(png_get_error_ptr(png));
  if (!read.failure) read.failure = "corrupt PNG";
  png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The header is read: every kind of PNG is turned into 8-bit RGBA, and
// room is made for the rows. An exception must not cross libpng.
void StartRows(png_structp png, png_infop info) {
  png_set_expand(png);  // palettes, grey below 8 bits and a transparent colour
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  PngRead& read = ReadOf(png);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (!PictureSizeAllowed(w, h)) Refuse(png, "picture too large");
  try {
    read.picture.w = static_cast<int>(w);
    read.picture.h = static_cast<int>(h);
    read.picture.pixels.resize(4 * std::size_t{w} * h);
    read.rows.resize(h);
  } catch (const std::bad_alloc&) {
    Refuse(png, "out of memory");
  }
  for (png_uint_32 y = 0; y < h; ++y) read.rows[y] = read.picture.pixels.data() + 4 * std::size_t{w} * y;
}

void TakeRow(png_structp png, png_bytep row, png_uint_32 y, int) {
  if (row) png_progressive_combine_row(png, ReadOf(png).rows[y], row);
}

void EndRows(png_structp png, png_infop) { ReadOf(png).ended = true; }

// Where the header's type and size lie: after the signature and the
// header's length.
constexpr std::size_t kHeaderTypeAt = 12;
constexpr std::size_t kWidthAt = 16;
constexpr std::size_t kSizeEnd = 24;

std::uint32_t Be32(const unsigned char* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// Hands libpng the whole file; false once it has stopped at an error.
// libpng's reader that is handed data, unlike the one that fetches it,
// stops inflating after the last row: image data that would go on for
// gigabytes is never inflated. Nothing changes here after setjmp.
bool ProcessPng(png_structp png, png_infop info, const unsigned char* data, std::size_t size) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_process_data(png, info, const_cast<png_bytep>(data), size);
  return true;
}

// Compressed bytes per IDAT chunk; readers take any split of the stream.
constexpr std::size_t kIdatBytes = 256 * 1024;

constexpr unsigned char kFilterUp = 2;

void PutBe32(unsigned char* out, std::uint32_t v) {
  out[0] = static_cast<unsigned char>(v >> 24);
  out[1] = static_cast<unsigned char>(v >> 16);
  out[2] = static_cast<unsigned char>(v >> 8);
  out[3] = static_cast<unsigned char>(v);
}

// A chunk: its length, its type, its data, and the CRC-32 of type and data.
void PutChunk(OutputFile& file, const char (&type)[5], const unsigned char* data, std::size_t size) {
  unsigned char word[4];
  PutBe32(word, static_cast<std::uint32_t>(size));
  file.Write(word, 4);
  const unsigned char* type_bytes = reinterpret_cast<const unsigned char*>(type);
  file.Write(type_bytes, 4);
  if (size > 0) file.Write(data, size);
  PutBe32(word, crc32_gzip_refl(crc32_gzip_refl(0, type_bytes, 4), data, size));
  file.Write(word, 4);
}

void PutHeader(OutputFile& file, BITMAP* picture) {
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  file.Write(kSignature, sizeof kSignature);
  unsigned char header[13] = {};
  PutBe32(header, picture->w);
  PutBe32(header + 4, picture->h);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB; then compression and filter method 0, PNG's only ones, and no interlacing
  PutChunk(file, "IHDR", header, sizeof header);
}

// The zlib stream of the filtered rows, cut into IDAT chunks as it comes.
class IdatStream {
 public:
  IdatStream() : stream_(std::make_unique<isal_zstream>()), level_buffer_(ISAL_DEF_LVL1_DEFAULT), out_(kIdatBytes) {
    isal_deflate_init(stream_.get());
    stream_->level = 1;
    stream_->level_buf = level_buffer_.data();
    stream_->level_buf_size = static_cast<std::uint32_t>(level_buffer_.size());
    stream_->gzip_flag = IGZIP_ZLIB;
  }

  // isal_deflate refuses only a level, level buffer or flush that it is not
  // given here, so what it returns is not looked at.
  void Compress(OutputFile& file, unsigned char* data, std::size_t size, bool last) {
    isal_zstream& z = *stream_;
    z.next_in = data;
    z.avail_in = static_cast<std::uint32_t>(size);
    z.end_of_stream = last;
    do {
      z.next_out = out_.data() + used_;
      z.avail_out = static_cast<std::uint32_t>(out_.size() - used_);
      isal_deflate(&z);
      used_ = out_.size() - z.avail_out;
      if (used_ == out_.size()) {
        PutChunk(file, "IDAT", out_.data(), used_);
        used_ = 0;
      }
    } while (z.avail_in > 0 || (last && z.internal_state.state != ZSTATE_END));
    if (last && used_ > 0) PutChunk(file, "IDAT", out_.data(), used_);
  }

 private:
  // Holds the compressor's history and state, too large for the stack.
  std::unique_ptr<isal_zstream> stream_;
  std::vector<std::uint8_t> level_buffer_;
  std::vector<unsigned char> out_;
  std::size_t used_ = 0;
};

// The size in the header, which comes first, read before anything else so
// that the header alone says whether a picture is too large; 0 x 0 when
// the file does not begin as a PNG file must.
std::pair<std::uint32_t, std::uint32_t> HeaderSize(const unsigned char* data, std::size_t size) {
  if (size < kSizeEnd || std::memcmp(data + kHeaderTypeAt, "IHDR", 4) != 0) return {0, 0};
  return {Be32(data + kWidthAt), Be32(data + kWidthAt + 4)};
}

}  // namespace

void WritePng(OutputFile& file, BITMAP* picture) {
  PutHeader(file, picture);
  const std::size_t row_bytes = 3 * std::size_t(picture->w);
  // The row above the first is taken as zeros, as PNG's filters take it.
  std::vector<unsigned char> above(row_bytes, 0), row(row_bytes);
  std::vector<unsigned char> filtered(1 + row_bytes);
  filtered[0] = kFilterUp;
  IdatStream idat;
  for (int y = 0; y < picture->h && !file.Failed(); ++y) {
    RowAsRgb(picture, y, row.data());
    for (std::size_t i = 0; i < row_bytes; ++i) filtered[1 + i] = static_cast<unsigned char>(row[i] - above[i]);
    idat.Compress(file, filtered.data(), filtered.size(), y == picture->h - 1);
    std::swap(row, above);
  }
  PutChunk(file, "IEND", nullptr, 0);
}

const char* ReadPng(const unsigned char* data, std::size_t size, RgbaPicture& picture) {
  const auto [w, h] = HeaderSize(data, size);
  if (w > 0 && h > 0 && !PictureSizeAllowed(w, h)) return "picture too large";
  PngRead read{picture, {}, false, nullptr};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, StopAtError, IgnoreWarning);
  if (!png) return "out of memory";
  png_infop info = png_create_info_struct(png);
  if (info) {
    png_set_progressive_read_fn(png, &read, StartRows, TakeRow, EndRows);
    // A wrong checksum is no reason to refuse a picture that decodes, and
    // nothing but the picture is wanted: text and profiles, compressed
    // too, are skipped unread.
    png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    if (ProcessPng(png, info, data, size) && !read.ended) read.failure = "truncated PNG";
    if (!read.failure && !read.ended) read.failure = "corrupt PNG";
  } else {
    read.failure = "out of memory";
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  return read.failure;
}

}  // namespace MAS
