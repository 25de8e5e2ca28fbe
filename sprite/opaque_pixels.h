// Which pixels of a 32-bit picture are other than the mask colour: a bit for
// each pixel, and for each cell of 8 x 8 pixels whether it holds one, summed
// so that any rectangle of the picture is asked about at the cost of four
// look-ups. Drawing a placed picture whose pixels are mostly the mask colour
// (outlines, thin limbs) passes over its empty parts with the cells and reads
// only the bits of the rest, a thirty-second of the picture's bytes, instead
// of its pixels. Of a sparse picture it also keeps the opaque pixels'
// colours side by side, row after row: the few pixels a drawing reads then
// lie in a few cache lines instead of one each across the whole picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "kit/pictures/bitmap.h"

class OpaquePixels {
 public:
  explicit OpaquePixels(const MAS::Bitmap& picture);
  // Whether the pixel at (x, y), within the picture, is other than the mask
  // colour.
  bool at(int x, int y) const {
    return (bits_[static_cast<std::size_t>(y) * words_ + (x >> 6)] >> (x & 63)) & 1;
  }
  // Whether a pixel from (x0, y0) to (x1, y1), corners included and within
  // the picture, is other than the mask colour; true may also mean that one
  // near them is.
  bool any(int x0, int y0, int x1, int y1) const {
    x0 >>= kShift, y0 >>= kShift, x1 = (x1 >> kShift) + 1, y1 = (y1 >> kShift) + 1;
    return sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) != 0;
  }
  // Whether colour() may be asked: the picture is sparse enough for its
  // opaque pixels' colours to be kept.
  bool keepscolours() const { return !colours_.empty(); }
  // The colour of the pixel at (x, y), which is opaque, in a picture whose
  // colours are kept.
  uint32_t colour(int x, int y) const {
    const std::size_t word = static_cast<std::size_t>(y) * words_ + (x >> 6);
    return colours_[before_[word] + countbits(bits_[word] & ((uint64_t{1} << (x & 63)) - 1))];
  }
  std::size_t bytes() const {
    return bits_.capacity() * sizeof(uint64_t) + sums_.capacity() * sizeof(int32_t) +
           before_.capacity() * sizeof(uint32_t) + colours_.capacity() * sizeof(uint32_t);
  }

 private:
  static constexpr int kShift = 3;  // cells of 8 x 8
  // The opaque cells left of column x and above row y of cells.
  int32_t sum(int x, int y) const { return sums_[static_cast<std::size_t>(y) * stride_ + x]; }
  // The bits set, inline: without a popcount instruction to count on, the
  // compiler's builtin is a call.
  static int countbits(uint64_t v) {
    v -= (v >> 1) & 0x5555555555555555u;
    v = (v & 0x3333333333333333u) + ((v >> 2) & 0x3333333333333333u);
    v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((v * 0x0101010101010101u) >> 56);
  }
  void keepcolours(const MAS::Bitmap& picture);
  int words_;  // of a row of bits
  std::vector<uint64_t> bits_;
  int stride_;  // of a row of sums
  std::vector<int32_t> sums_;
  std::vector<uint32_t> before_;   // for each word of bits, the opaque pixels before it
  std::vector<uint32_t> colours_;  // of the opaque pixels, in order; none when not kept
};

// The opaque pixels of the pictures drawn lately, by their serials, so that
// each picture is looked through once while it stays as it is.
class OpaquePixelsOf {
 public:
  // Null for a picture not drawn before: drawn once, as after a load, it is
  // not worth looking through.
  const OpaquePixels* picture(const MAS::Bitmap& picture);
  std::size_t bytes() const { return bytes_; }

 private:
  std::unordered_map<uint64_t, OpaquePixels> pictures_;
  std::unordered_set<uint64_t> seen_;
  std::size_t bytes_ = 0;
};
