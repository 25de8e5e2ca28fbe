#include "sprite/packed_file.h"

#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "kit/pictures/output_file.h"

namespace {

constexpr uint8_t kPackedHeader[4] = {'s', 'l', 'h', '!'};
constexpr uint8_t kStoredHeader[4] = {'s', 'l', 'h', '.'};
constexpr std::size_t kRingSize = 4096;
constexpr std::size_t kRingStart = kRingSize - 18;  // where the first byte goes: the ring less the longest match
constexpr std::size_t kShortestMatch = 3;
constexpr std::size_t kLongestMatch = 18;

// Makes room for data up to `end`, doubling so that growing stays cheap.
void reserveupto(std::vector<uint8_t>& data, std::size_t end) {
  if (data.size() < end) data.resize(std::max(end, 2 * data.size()));
}

// Every byte written lands in the ring at kRingStart + its offset, so the
// ring position of a match names the byte `distance` back in the data
// (a whole ring back when it names the position about to be written).
// Positions never written hold zeros; Allegro starts its ring zeroed too,
// but for the 18 bytes from kRingStart, which no file it writes reads
// before writing them.
std::size_t lzssdecode(const uint8_t* in, std::size_t size, std::size_t limit, std::vector<uint8_t>& data) {
  std::size_t at = 0, end = 0;
  while (at < size && end < limit) {
    unsigned flags = in[at++];
    for (int token = 0; token < 8 && end < limit; ++token, flags >>= 1) {
      if (flags & 1) {
        if (at == size) return end;
        reserveupto(data, end + 1);
        data[end++] = in[at++];
        continue;
      }
      if (size - at < 2) return end;
      const std::size_t position = in[at] | (in[at + 1] & 0xF0) << 4;
      const std::size_t length = (in[at + 1] & 0x0F) + kShortestMatch;
      at += 2;
      const std::size_t back = (kRingStart + end - position) % kRingSize;
      const std::size_t distance = back == 0 ? kRingSize : back;
      reserveupto(data, end + length);
      // Byte by byte: a match may run into the bytes it is writing.
      for (std::size_t k = 0; k < length; ++k, ++end) data[end] = end >= distance ? data[end - distance] : 0;
    }
  }
  return end;
}

// Packs data as it comes, greedily: at each byte the longest match among
// the last few earlier bytes that start with the same three (a hash chain,
// cut short after kChainDepth of them), else a literal. Matches reach back
// at most kRingSize - 1 bytes and only to bytes already written, so the
// reader's ring never gives back a byte it did not get from the data.
class Packer {
 public:
  explicit Packer(const char* path)
      : file_(path), data_(kRingSize + kBlock), heads_(std::size_t{1} << kHashBits), earlier_(kRingSize) {
    file_.Write(kPackedHeader, sizeof kPackedHeader);
    out_.reserve(kOutBlock + 17);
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
      keephistory();
    }
  }

  // Packs what is left and closes the file; false, with errno, when any
  // write failed.
  bool finish() {
    pack(filled_);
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

  // Files the stream position `at` (data_[i]) under the hash of its bytes;
  // returns the latest earlier position filed under it.
  uint64_t file(std::size_t i) {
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
        uint64_t candidate = file(i);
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
          if (filled_ - (i + k) >= kShortestMatch) file(i + k);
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
int packedputc(int c, void* userdata) {
  const uint8_t byte = static_cast<uint8_t>(c);
  packerof(userdata).write(&byte, 1);
  return c;
}
long packedwrite(const void* p, long n, void* userdata) {
  if (n < 0) return 0;
  packerof(userdata).write(static_cast<const uint8_t*>(p), static_cast<std::size_t>(n));
  return n;
}
int packedseek(void*, int) { return -1; }
int packedeof(void*) { return 1; }
int packederror(void* userdata) { return packerof(userdata).failed() ? 1 : 0; }

const PACKFILE_VTABLE kPackedVtable = {packedclose, packedgetc, packedungetc, packedread, packedputc,
                                       packedwrite, packedseek, packedeof,    packederror};

}  // namespace

PACKFILE* openpackedforwriting(const char* path) {
  auto packer = std::make_unique<Packer>(path);
  if (packer->failed()) return nullptr;
  PACKFILE* f = pack_fopen_vtable(&kPackedVtable, packer.get());
  if (!f) {
    errno = ENOMEM;
    return nullptr;
  }
  packer.release();
  return f;
}

bool unpackfile(const uint8_t* file, std::size_t size, std::size_t limit, std::vector<uint8_t>& data) {
  if (size < sizeof kPackedHeader) return false;
  const uint8_t* body = file + sizeof kPackedHeader;
  const std::size_t bodysize = size - sizeof kPackedHeader;
  if (std::memcmp(file, kStoredHeader, sizeof kStoredHeader) == 0) {
    data.assign(body, body + std::min(bodysize, limit));
    return true;
  }
  if (std::memcmp(file, kPackedHeader, sizeof kPackedHeader) != 0) return false;
  data.clear();
  // Room for at least the packed size: data that does not pack takes about
  // that, and data that does grows into room doubled as often as it needs.
  data.resize(std::min(limit, bodysize));
  data.resize(std::min(lzssdecode(body, bodysize, limit, data), limit));
  return true;
}
