#include "sprite/packed_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kPackedHeader[4] = {'s', 'l', 'h', '!'};
constexpr uint8_t kStoredHeader[4] = {'s', 'l', 'h', '.'};
constexpr std::size_t kRingSize = 4096;
constexpr std::size_t kRingStart = kRingSize - 18;  // where the first byte goes: the ring less the longest match
constexpr std::size_t kShortestMatch = 3;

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

}  // namespace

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
