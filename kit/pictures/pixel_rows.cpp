/*
 * Unpacks one bitmap row into 8-bit channel bytes, either pixel by pixel or as three planes. The
 * two interleaved forms share one template, whose order is fixed at compile time. Nothing is kept
 * between calls, so rows may be asked for in any order, and the caller owns the output buffer.
 */
#include "kit/pictures/pixel_rows.h"

#include <allegro.h>

#include <cstdint>

namespace MAS {

namespace {

enum class Order { kRgb, kBgr };

// Each pixel's three channels in turn, red or blue first.
template <Order order>
void RowAsTriples(BITMAP* picture, int y, unsigned char* __restrict out) {
  const int w = picture->w, depth = bitmap_color_depth(picture);
  const bool rgb = order == Order::kRgb;
  if (depth == 32) {
    // Only the outer channels trade places between the two orders; green is in the middle of both.
    const int first = rgb ? _rgb_r_shift_32 : _rgb_b_shift_32, gs = _rgb_g_shift_32,
              third = rgb ? _rgb_b_shift_32 : _rgb_r_shift_32;
    const std::uint32_t* __restrict line = reinterpret_cast<const std::uint32_t*>(picture->line[y]);
    for (int x = 0; x < w; ++x) {
      // The cast keeps the low 8 bits, which drops the channels above: with a shift of 8,
      // 0x00123456 gives 0x1234 and then 0x34.
      out[3 * x] = static_cast<unsigned char>(line[x] >> first);
      out[3 * x + 1] = static_cast<unsigned char>(line[x] >> gs);
      out[3 * x + 2] = static_cast<unsigned char>(line[x] >> third);
    }
    return;
  }
  for (int x = 0; x < w; ++x, out += 3) {
    const int c = getpixel(picture, x, y);
    // At 8 bits a pixel is a palette index, and Allegro looks its colour up in the current
    // palette.
    const int r = getr_depth(depth, c), g = getg_depth(depth, c), b = getb_depth(depth, c);
    out[0] = static_cast<unsigned char>(rgb ? r : b);
    out[1] = static_cast<unsigned char>(g);
    out[2] = static_cast<unsigned char>(rgb ? b : r);
  }
}

}  // namespace

void RowAsBgr(BITMAP* picture, int y, unsigned char* __restrict out) { RowAsTriples<Order::kBgr>(picture, y, out); }

void RowAsRgb(BITMAP* picture, int y, unsigned char* __restrict out) { RowAsTriples<Order::kRgb>(picture, y, out); }

void RowAsPlanes(BITMAP* picture, int y, unsigned char* __restrict out) {
  const int w = picture->w, depth = bitmap_color_depth(picture);
  // The planes touch without padding: for w = 100, green starts at byte 100 and blue at byte 200.
  unsigned char* __restrict red = out;
  unsigned char* __restrict green = out + w;
  unsigned char* __restrict blue = out + 2 * w;
  if (depth == 32) {
    const int rs = _rgb_r_shift_32, gs = _rgb_g_shift_32, bs = _rgb_b_shift_32;
    const std::uint32_t* __restrict line = reinterpret_cast<const std::uint32_t*>(picture->line[y]);
    for (int x = 0; x < w; ++x) {
      red[x] = static_cast<unsigned char>(line[x] >> rs);
      green[x] = static_cast<unsigned char>(line[x] >> gs);
      blue[x] = static_cast<unsigned char>(line[x] >> bs);
    }
    return;
  }
  for (int x = 0; x < w; ++x) {
    const int c = getpixel(picture, x, y);
    red[x] = static_cast<unsigned char>(getr_depth(depth, c));
    green[x] = static_cast<unsigned char>(getg_depth(depth, c));
    blue[x] = static_cast<unsigned char>(getb_depth(depth, c));
  }
}

}  // namespace MAS
