#include "kit/magnify.h"

#include <allegro.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace MAS {

namespace {

struct Pixel24 {
  unsigned char bytes[3];
};

// Each source pixel written `Scale` times over; a factor known when
// compiling lets the compiler unroll and vectorise the loop.
template <typename Pixel, int Scale>
void MagnifyRow(const Pixel* source, Pixel* out, int count) {
  for (int x = 0; x < count; ++x)
    for (int k = 0; k < Scale; ++k) out[x * Scale + k] = source[x];
}

// The first of the `scale` rows a source row becomes is made pixel by
// pixel; the others are copies of it.
template <typename Pixel, int Scale>
void MagnifyPart(BITMAP* from, BITMAP* to, const Rect& part) {
  const std::size_t row_bytes = static_cast<std::size_t>(part.w) * Scale * sizeof(Pixel);
  for (int y = part.y; y < part.y + part.h; ++y) {
    Pixel* first = reinterpret_cast<Pixel*>(to->line[y * Scale]) + part.x * Scale;
    MagnifyRow<Pixel, Scale>(reinterpret_cast<const Pixel*>(from->line[y]) + part.x, first, part.w);
    for (int k = 1; k < Scale; ++k)
      std::memcpy(reinterpret_cast<Pixel*>(to->line[y * Scale + k]) + part.x * Scale, first, row_bytes);
  }
}

template <typename Pixel>
void MagnifyPart(BITMAP* from, BITMAP* to, int scale, const Rect& part) {
  switch (scale) {
    case 1: MagnifyPart<Pixel, 1>(from, to, part); break;
    case 2: MagnifyPart<Pixel, 2>(from, to, part); break;
    case 3: MagnifyPart<Pixel, 3>(from, to, part); break;
  }
}

}  // namespace

void Magnify(BITMAP* from, BITMAP* to, int scale, const Rect& part) {
  if (part.Empty()) return;
  switch (bitmap_color_depth(from)) {
    case 8: MagnifyPart<uint8_t>(from, to, scale, part); break;
    case 15:
    case 16: MagnifyPart<uint16_t>(from, to, scale, part); break;
    case 24: MagnifyPart<Pixel24>(from, to, scale, part); break;
    case 32: MagnifyPart<uint32_t>(from, to, scale, part); break;
  }
}

}  // namespace MAS
