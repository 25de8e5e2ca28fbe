// Allegro's packed files, written and read here rather than through
// Allegro's own "wp" and "rp" modes: its compressor manages about 10 MB/s,
// a save of large pictures took seconds, and its reading can wait or loop
// forever on a failing or endless file. Both sides here work as the data
// streams by, holding no more than a few hundred kilobytes of it.
//
// A packed file starts with "slh!" and goes on in Allegro's LZSS: a
// 4096-byte ring buffer written from index 4078, one flag byte before each
// eight tokens (lowest bit first; a set bit is a literal byte, a clear one
// a match of two bytes: a 12-bit ring position and a 4-bit length less 3).
// There is no end marker: the data ends where the file does, and a token
// the file cuts short is dropped. A file that starts with "slh." holds its
// data stored as it is, which Allegro's reading accepts as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sprite/byte_source.h"
#include "sprite/file_progress.h"

struct PACKFILE;

// A packed file made at `path` through Allegro's packed-file calls
// (pack_fwrite, pack_putc), with a compressor of our own: any encoding of
// the format reads back the same, and this one packs a greedy longest
// match from a short hash chain, within a tenth of the size Allegro's own
// writer makes, many times as fast. pack_fclose writes the last of it and
// returns non-zero when any write failed, with errno saying why. Null, with
// errno, when the file cannot be made. `progress`, when given, counts the
// bytes packed, and its cancel fails the next write with ECANCELED.
PACKFILE* openpackedforwriting(const char* path, FileProgress* progress = nullptr);

// The data of a packed file, unpacked as the file's bytes are read from
// `file`, which must outlive it.
class Unpacker final : public ByteSource {
 public:
  // Reads the header.
  explicit Unpacker(ByteSource& file);
  // False when the file starts with neither header: it then gives nothing.
  bool ispacked() const { return mode_ != Mode::kNeither; }

  std::size_t read(uint8_t* to, std::size_t n) override;
  uint64_t mostleft() const override;

 private:
  enum class Mode { kNeither, kPacked, kStored };

  void unpack();
  // Whether n packed bytes are at hand, reading more when they are not.
  bool havepacked(std::size_t n) { return end_ - at_ >= n || refill(n); }
  bool refill(std::size_t n);
  void keephistory();

  ByteSource& file_;
  Mode mode_ = Mode::kNeither;
  // Packed bytes read from the file and not yet unpacked: in_[at_, end_).
  std::vector<uint8_t> in_;
  std::size_t at_ = 0, end_ = 0;
  bool filedone_ = false;
  // The unpacked data: a ring's worth of history that matches copy from,
  // then data_[given_, made_) not yet given out.
  std::vector<uint8_t> data_;
  std::size_t given_ = 0, made_ = 0;
  std::size_t ringoffset_ = 0;  // the ring index of data_[0], less a multiple of the ring's size
  unsigned flags_ = 0;          // the flag byte's bits still to use, above a marker bit
  bool ended_ = false;          // the file has no more whole token
};
