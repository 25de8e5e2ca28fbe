#include "kit/pictures/png_file.h"

#include <allegro.h>
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "kit/pictures/output_file.h"
#include "kit/pictures/pixel_rows.h"

namespace MAS {

namespace {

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

}  // namespace MAS
