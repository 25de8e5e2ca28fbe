#include "sprite/opaque_pixels.h"

#include <allegro.h>

#include <algorithm>

namespace {

// Pictures edited stroke by stroke leave the bits of their old serials
// behind; past this many bytes they are all let go (a 4096 x 4096
// picture's take 2 MB).
constexpr std::size_t kMostBytes = 64u << 20;
// The colours are kept for a picture at most this part opaque: they then
// take at most as much of its bytes, twice its bits at most.
constexpr std::size_t kSparse = 8;

}  // namespace

OpaquePixels::OpaquePixels(const MAS::Bitmap& picture) {
  BITMAP* b = picture.bmp();
  const int cellsx = (b->w + (1 << kShift) - 1) >> kShift, cellsy = (b->h + (1 << kShift) - 1) >> kShift;
  words_ = (b->w + 63) / 64;
  bits_.assign(static_cast<std::size_t>(words_) * b->h, 0);
  stride_ = cellsx + 1;
  sums_.assign(static_cast<std::size_t>(stride_) * (cellsy + 1), 0);
  const uint32_t mask = static_cast<uint32_t>(bitmap_mask_color(b));
  static_assert(kShift == 3, "a byte of bits is the row of a cell");
  // The bits, 64 pixels at a time, and each cell's own mark, one row of
  // cells below and one column right of where it lies; then the sums.
  for (int y = 0; y < b->h; ++y) {
    const uint32_t* p = reinterpret_cast<const uint32_t*>(b->line[y]);
    uint64_t* bits = &bits_[static_cast<std::size_t>(y) * words_];
    int32_t* marks = &sums_[static_cast<std::size_t>((y >> kShift) + 1) * stride_ + 1];
    for (int k = 0; k < words_; ++k) {
      const int length = std::min(64, b->w - 64 * k);
      uint64_t word = 0;
      for (int i = 0; i < length; ++i) word |= static_cast<uint64_t>(p[64 * k + i] != mask) << i;
      bits[k] = word;
      for (int cell = 0; word; ++cell, word >>= 8)
        if (word & 0xFF) marks[8 * k + cell] = 1;
    }
  }
  for (int y = 1; y <= cellsy; ++y)
    for (int x = 1; x <= cellsx; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * stride_ + x;
      sums_[i] += sums_[i - 1] + sums_[i - stride_] - sums_[i - stride_ - 1];
    }
  keepcolours(picture);
}

void OpaquePixels::keepcolours(const MAS::Bitmap& picture) {
  BITMAP* b = picture.bmp();
  std::size_t opaque = 0;
  before_.resize(bits_.size());
  for (std::size_t i = 0; i < bits_.size(); ++i) {
    before_[i] = static_cast<uint32_t>(opaque);
    opaque += countbits(bits_[i]);
  }
  if (opaque == 0 || opaque * kSparse > static_cast<std::size_t>(b->w) * b->h) {
    before_ = {};
    return;
  }
  colours_.reserve(opaque);
  for (int y = 0; y < b->h; ++y) {
    const uint32_t* p = reinterpret_cast<const uint32_t*>(b->line[y]);
    for (int k = 0; k < words_; ++k)
      for (uint64_t word = bits_[static_cast<std::size_t>(y) * words_ + k]; word; word &= word - 1)
        colours_.push_back(p[64 * k + __builtin_ctzll(word)]);
  }
}

const OpaquePixels* OpaquePixelsOf::picture(const MAS::Bitmap& picture) {
  auto found = pictures_.find(picture.Serial());
  if (found != pictures_.end()) return &found->second;
  if (seen_.insert(picture.Serial()).second) return nullptr;
  if (bytes_ > kMostBytes) {
    pictures_.clear();
    seen_.clear();
    bytes_ = 0;
  }
  const OpaquePixels& made = pictures_.emplace(picture.Serial(), OpaquePixels(picture)).first->second;
  bytes_ += made.bytes();
  return &made;
}
