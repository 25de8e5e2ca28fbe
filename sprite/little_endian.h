// Little-endian integers as the sprite file and its extension hold them:
// appended to bytes being gathered, and read from bytes at hand.
#pragma once

#include <cstdint>
#include <vector>

inline void putle16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}

inline void putle32(std::vector<uint8_t>& out, uint32_t v) {
  putle16(out, v & 0xFFFF);
  putle16(out, v >> 16);
}

inline uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
inline uint32_t le32(const uint8_t* p) { return le16(p) | static_cast<uint32_t>(le16(p + 2)) << 16; }
