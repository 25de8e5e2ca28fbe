// Pieces shared by the picture format readers behind DecodePicture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace MAS {

inline std::uint32_t Le16(const unsigned char* p) { return p[0] | (p[1] << 8); }
inline std::uint32_t Le32(const unsigned char* p) {
  return Le16(p) | (std::uint32_t{Le16(p + 2)} << 16);
}
inline void PutLe16(unsigned char* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
inline void PutLe32(unsigned char* p, std::uint32_t v) {
  PutLe16(p, v & 0xFFFF);
  PutLe16(p + 2, v >> 16);
}

// Bytes ready for stb_image: the file as it is, or a rewritten copy of it.
struct StbInput {
  const char* failure = nullptr;  // set when the file is refused outright
  std::vector<unsigned char> rewritten;  // empty: hand over the original
  bool mirrored = false;  // stored right to left, which stb ignores
};

// 8-bit RGBA pixels, top row first.
struct RgbaPicture {
  int w = 0;
  int h = 0;
  std::vector<unsigned char> pixels;
};

}  // namespace MAS
