#include "sprite/packed_file.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "kit/pictures/output_file.h"

namespace {

constexpr uint8_t kPackedHeader[4] = {'s', 'l', 'h', '!'};
constexpr uint8_t kStoredHeader[4] = {'s', 'l', 'h', '.'};
constexpr std::size_t kRingSize = 4096;
constexpr std::size_t kRingStart = kRingSize - 18;  // where the first byte goes: the ring less the longest match
constexpr std::size_t kShortestMatch = 3;
constexpr std::size_t kLongestMatch = 18;
constexpr std::size_t kInBlock = 64 * 1024;    // packed bytes read at a time
constexpr std::size_t kOutSpan = 256 * 1024;   // bytes unpacked at a time

// Packs data as it comes, greedily: at each byte the longest match among
// the last few earlier bytes that start with the same three (a hash chain,
// cut short after kChainDepth of them), else a literal. Matches reach back
// at most kRingSize - 1 bytes and only to bytes already written, so the
// reader's ring never gives back a byte it did not get from the data.
class Packer {
 public:
  Packer(const char* path, FileProgress* progress)
      : file_(path, progress ? &progress->cancelled : nullptr),
        progress_(progress),
        data_(kRingSize + kBlock),
        heads_(std::size_t{1} << kHashBits),
        earlier_(kRingSize) {
    file_.Write(kPackedHeader, sizeof kPackedHeader);
    out_.reserve(kOutBlock + sizeof group_);
  }

  void write(const uint8_t* bytes, std::size_t n) {
    while (n > 0) {
      const std::size_t taken = std::min(n, data_.size() - filled_);
      std::memcpy(data_.data() + filled_, bytes, taken);
      filled_ += taken;
      bytes += taken;
      n -= taken;
      if (filled_ < data_.size()) return;
      // The last bytes wait for what follows them, so that matches may
      // run into it.
      pack(filled_ - kLongestMatch);
      if (progress_) progress_->done = start_ + next_;
      keephistory();
    }
  }

  // Packs what is left and closes the file; false, with errno, when any
  // write failed.
  bool finish() {
    pack(filled_);
    if (progress_) progress_->done = start_ + filled_;
    if (count_ > 0) out_.insert(out_.end(), group_, group_ + groupsize_);
    file_.Write(out_.data(), out_.size());
    return file_.Close();
  }

  bool failed() const { return file_.Failed(); }

 private:
  static constexpr std::size_t kBlock = 256 * 1024;     // data packed at a time
  static constexpr std::size_t kOutBlock = 64 * 1024;   // packed bytes written at a time
  static constexpr int kHashBits = 15;
  static constexpr int kChainDepth = 12;
  static constexpr std::size_t kFarthest = kRingSize - 1;

  static std::size_t hash(const uint8_t* p) {
    const uint32_t v = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16;
    return (v * 2654435761u) >> (32 - kHashBits);
  }

  // How many of the first `longest` bytes at a and b agree.
  static std::size_t agreeing(const uint8_t* a, const uint8_t* b, std::size_t longest) {
    std::size_t n = 0;
    while (n + 8 <= longest) {
      uint64_t x, y;
      std::memcpy(&x, a + n, 8);
      std::memcpy(&y, b + n, 8);
      if (x != y) return n + __builtin_ctzll(x ^ y) / 8;
      n += 8;
    }
    while (n < longest && a[n] == b[n]) ++n;
    return n;
  }

  // Files the stream position of data_[i] under the hash of its bytes;
  // returns the latest earlier position filed under it.
  uint64_t remember(std::size_t i) {
    const uint64_t at = start_ + i;
    uint64_t& head = heads_[hash(data_.data() + i)];
    const uint64_t before = head;
    head = at;
    earlier_[at % kRingSize] = before;
    return before;
  }

  // Packs data_[next_, end).
  void pack(std::size_t end) {
    const uint8_t* data = data_.data();
    std::size_t i = next_;
    while (i < end) {
      const std::size_t longest = std::min(kLongestMatch, filled_ - i);
      std::size_t best = 0;
      uint64_t from = 0;
      if (longest >= kShortestMatch) {
        const uint64_t at = start_ + i;
        uint64_t candidate = remember(i);
        for (int depth = 0; depth < kChainDepth && candidate < at && at - candidate <= kFarthest; ++depth) {
          const uint8_t* there = data + (candidate - start_);
          if (there[best] == data[i + best]) {
            const std::size_t n = agreeing(there, data + i, longest);
            if (n > best) {
              best = n;
              from = candidate;
              if (n == longest) break;
            }
          }
          const uint64_t earlier = earlier_[candidate % kRingSize];
          if (earlier >= candidate) break;
          candidate = earlier;
        }
      }
      if (best >= kShortestMatch) {
        match(from, best);
        for (std::size_t k = 1; k < best; ++k)
          if (filled_ - (i + k) >= kShortestMatch) remember(i + k);
        i += best;
      } else {
        literal(data[i]);
        ++i;
      }
    }
    next_ = i;
  }

  // Keeps a ring's worth of packed data before the next byte to pack, and
  // what is not packed yet, at the front.
  void keephistory() {
    if (next_ <= kRingSize) return;
    const std::size_t drop = next_ - kRingSize;
    std::memmove(data_.data(), data_.data() + drop, filled_ - drop);
    start_ += drop;
    next_ -= drop;
    filled_ -= drop;
  }

  void token() {
    if (count_ == 0) {
      group_[0] = 0;
      groupsize_ = 1;
    }
  }

  void endtoken() {
    if (++count_ < 8) return;
    out_.insert(out_.end(), group_, group_ + groupsize_);
    count_ = 0;
    if (out_.size() < kOutBlock) return;
    file_.Write(out_.data(), out_.size());
    out_.clear();
  }

  void literal(uint8_t byte) {
    token();
    group_[0] |= 1 << count_;
    group_[groupsize_++] = byte;
    endtoken();
  }

  // The ring index a stream position lands at, as the reader's ring fills.
  void match(uint64_t from, std::size_t length) {
    token();
    const unsigned position = (kRingStart + from) % kRingSize;
    group_[groupsize_++] = position & 0xFF;
    group_[groupsize_++] = static_cast<uint8_t>((position >> 4 & 0xF0) | (length - kShortestMatch));
    endtoken();
  }

  MAS::OutputFile file_;
  FileProgress* progress_;
  // The data: data_[0] is the stream's byte start_; data_[next_, filled_)
  // is not packed yet, and a ring's worth before it is what matches reach.
  std::vector<uint8_t> data_;
  uint64_t start_ = 0;
  std::size_t next_ = 0, filled_ = 0;
  // Stream positions by the hash of their first three bytes: the latest in
  // heads_, each one's predecessor in earlier_ at its ring index. Nothing
  // filed reads as position 0, a guess that the bytes compared refute.
  std::vector<uint64_t> heads_, earlier_;
  // The group of tokens being made: its flag byte and up to 8 tokens.
  uint8_t group_[17];
  std::size_t groupsize_ = 0;
  int count_ = 0;
  std::vector<uint8_t> out_;
};

Packer& packerof(void* userdata) { return *static_cast<Packer*>(userdata); }

// Allegro's vtable wants every call; a file that is only written reads
// nothing.
int packedclose(void* userdata) {
  std::unique_ptr<Packer> packer(&packerof(userdata));
  return packer->finish() ? 0 : -1;
}
int packedgetc(void*) { return EOF; }
int packedungetc(int, void*) { return EOF; }
long packedread(void*, long, void*) { return 0; }
// A file that failed takes nothing more, so that its writer stops early.
int packedputc(int c, void* userdata) {
  const uint8_t byte = static_cast<uint8_t>(c);
  packerof(userdata).write(&byte, 1);
  return packerof(userdata).failed() ? EOF : c;
}
long packedwrite(const void* p, long n, void* userdata) {
  if (n < 0) return 0;
  packerof(userdata).write(static_cast<const uint8_t*>(p), static_cast<std::size_t>(n));
  return packerof(userdata).failed() ? 0 : n;
}
int packedseek(void*, int) { return -1; }
int packedeof(void*) { return 1; }
int packederror(void* userdata) { return packerof(userdata).failed() ? 1 : 0; }

const PACKFILE_VTABLE kPackedVtable = {packedclose, packedgetc, packedungetc, packedread, packedputc,
                                       packedwrite, packedseek, packedeof,    packederror};

}  // namespace

PACKFILE* openpackedforwriting(const char* path, FileProgress* progress) {
  auto packer = std::make_unique<Packer>(path, progress);
  if (packer->failed()) return nullptr;
  PACKFILE* f = pack_fopen_vtable(&kPackedVtable, packer.get());
  if (!f) {
    errno = ENOMEM;
    return nullptr;
  }
  packer.release();
  return f;
}

Unpacker::Unpacker(ByteSource& file) : file_(file) {
  uint8_t header[sizeof kPackedHeader];
  if (file_.read(header, sizeof header) < sizeof header) return;
  if (std::memcmp(header, kStoredHeader, sizeof header) == 0) {
    mode_ = Mode::kStored;
    return;
  }
  if (std::memcmp(header, kPackedHeader, sizeof header) != 0) return;
  mode_ = Mode::kPacked;
  in_.resize(kInBlock);
  // The ring starts zeroed, and the first byte goes to kRingStart.
  data_.assign(kRingSize + kOutSpan, 0);
  given_ = made_ = kRingSize;
  ringoffset_ = kRingStart;
}

std::size_t Unpacker::read(uint8_t* to, std::size_t n) {
  if (mode_ == Mode::kStored) return file_.read(to, n);
  std::size_t got = 0;
  while (got < n && mode_ == Mode::kPacked) {
    if (given_ == made_) {
      if (ended_) break;
      unpack();
      if (given_ == made_) break;
    }
    const std::size_t taken = std::min(n - got, made_ - given_);
    std::memcpy(to + got, data_.data() + given_, taken);
    given_ += taken;
    got += taken;
  }
  return got;
}

// No token makes more than kLongestMatch bytes of two packed ones.
uint64_t Unpacker::mostleft() const {
  if (mode_ == Mode::kStored) return file_.mostleft();
  if (mode_ == Mode::kNeither) return 0;
  return (made_ - given_) + (kLongestMatch / 2) * (end_ - at_ + file_.mostleft());
}

bool Unpacker::refill(std::size_t n) {
  if (filedone_) return false;
  std::memmove(in_.data(), in_.data() + at_, end_ - at_);
  end_ -= at_;
  at_ = 0;
  const std::size_t wanted = in_.size() - end_;
  const std::size_t got = file_.read(in_.data() + end_, wanted);
  end_ += got;
  filedone_ = got < wanted;
  return end_ - at_ >= n;
}

// Keeps the last ring's worth of what was given out, where matches copy
// from, at the front.
void Unpacker::keephistory() {
  const std::size_t drop = made_ - kRingSize;
  std::memmove(data_.data(), data_.data() + drop, kRingSize);
  made_ = given_ = kRingSize;
  ringoffset_ = (ringoffset_ + drop) % kRingSize;
}

// Unpacks tokens until data_ is full or the file has no more whole token.
// The ring position of a match names the byte `distance` back in the data
// (a whole ring back when it names the position about to be written);
// positions never written hold zeros. Allegro starts its ring zeroed too,
// but for the 18 bytes from kRingStart, which no file it writes reads
// before writing them.
void Unpacker::unpack() {
  keephistory();
  uint8_t* data = data_.data();
  std::size_t end = made_;
  const std::size_t room = data_.size() - kLongestMatch;
  while (end <= room) {
    if (flags_ <= 1) {
      if (!havepacked(1)) break;
      flags_ = in_[at_++] | 0x100u;  // the marker bit says when the eight are used
    }
    if (flags_ & 1) {
      if (!havepacked(1)) break;
      data[end++] = in_[at_++];
    } else {
      if (!havepacked(2)) break;
      const std::size_t position = in_[at_] | (in_[at_ + 1] & 0xF0) << 4;
      const std::size_t length = (in_[at_ + 1] & 0x0F) + kShortestMatch;
      at_ += 2;
      const std::size_t back = (ringoffset_ + end - position) % kRingSize;
      const std::size_t distance = back == 0 ? kRingSize : back;
      const uint8_t* from = data + end - distance;
      // A match from far enough back is copied whole (the room past `end`
      // takes the longest); a nearer one runs into the bytes it is
      // writing, byte by byte.
      if (distance >= kLongestMatch) std::memcpy(data + end, from, kLongestMatch);
      else for (std::size_t k = 0; k < length; ++k) data[end + k] = from[k];
      end += length;
    }
    flags_ >>= 1;
  }
  ended_ = end <= room;
  made_ = end;
}
