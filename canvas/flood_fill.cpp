#include "canvas/flood_fill.h"

#include <allegro.h>

#include <vector>

namespace {

// The colour each pixel shows: the layer's paint, or the picture's pixel
// where the layer has none.
class ShownColours {
 public:
  ShownColours(BITMAP* picture, BITMAP* layer) : picture_(picture), layer_(layer), mask_(bitmap_mask_color(layer)) {}
  int at(int x, int y) const {
    const int painted = getpixel(layer_, x, y);
    return painted != mask_ ? painted : getpixel(picture_, x, y);
  }

 private:
  BITMAP* picture_;
  BITMAP* layer_;
  int mask_;
};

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
  const ShownColours shown(picture, layer);
  const int colour = shown.at(x, y);
  auto takes = [&](int px, int py) { return !filled->line[py][px] && shown.at(px, py) == colour; };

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
