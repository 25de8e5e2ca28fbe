#include "canvas/flood_fill.h"

#include <allegro.h>

#include <cstdint>
#include <vector>

namespace {

// One row of a memory bitmap's pixel values, read straight from its lines.
void readrow(BITMAP* b, int y, std::vector<int>& row) {
  const int w = b->w;
  const unsigned char* line = b->line[y];
  switch (bitmap_color_depth(b)) {
    case 32:
      for (int x = 0; x < w; ++x) row[x] = static_cast<int>(reinterpret_cast<const uint32_t*>(line)[x]);
      break;
    case 15:
    case 16:
      for (int x = 0; x < w; ++x) row[x] = reinterpret_cast<const uint16_t*>(line)[x];
      break;
    default:
      for (int x = 0; x < w; ++x) row[x] = getpixel(b, x, y);
      break;
  }
}

// Which pixels show `colour`, one byte each: the layer's paint, or the
// picture's pixel where the layer has none.
std::vector<unsigned char> showing(BITMAP* picture, BITMAP* layer, int colour) {
  const int w = picture->w, h = picture->h, mask = bitmap_mask_color(layer);
  std::vector<unsigned char> same(static_cast<size_t>(w) * h);
  std::vector<int> pictured(w), painted(w);
  for (int y = 0; y < h; ++y) {
    readrow(picture, y, pictured);
    readrow(layer, y, painted);
    unsigned char* out = &same[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) out[x] = (painted[x] != mask ? painted[x] : pictured[x]) == colour;
  }
  return same;
}

int shownat(BITMAP* picture, BITMAP* layer, int x, int y) {
  const int painted = getpixel(layer, x, y);
  return painted != bitmap_mask_color(layer) ? painted : getpixel(picture, x, y);
}

struct Seed {
  int x, y;
};

}  // namespace

Stencil floodstencil(const MAS::Bitmap& picture, const MAS::Bitmap& layer, int x, int y) {
  const int w = picture.w(), h = picture.h();
  if (x < 0 || y < 0 || x >= w || y >= h) return {};
  Stencil area = stencilbetween(0, 0, w - 1, h - 1, w, h);
  if (!area) return area;
  BITMAP* filled = area.cells.get();
  const std::vector<unsigned char> same = showing(picture, layer, shownat(picture, layer, x, y));
  auto takes = [&](int px, int py) { return same[static_cast<size_t>(py) * w + px] && !filled->line[py][px]; };

  std::vector<Seed> seeds{{x, y}};
  while (!seeds.empty()) {
    const Seed s = seeds.back();
    seeds.pop_back();
    if (!takes(s.x, s.y)) continue;
    // The whole run of the row through the seed, then a seed for each run
    // of the rows above and below that touches it.
    int left = s.x, right = s.x;
    while (left > 0 && takes(left - 1, s.y)) --left;
    while (right < w - 1 && takes(right + 1, s.y)) ++right;
    for (int i = left; i <= right; ++i) filled->line[s.y][i] = 1;
    for (int ny : {s.y - 1, s.y + 1}) {
      if (ny < 0 || ny >= h) continue;
      bool inrun = false;
      for (int i = left; i <= right; ++i) {
        const bool t = takes(i, ny);
        if (t && !inrun) seeds.push_back({i, ny});
        inrun = t;
      }
    }
  }
  return area;
}
