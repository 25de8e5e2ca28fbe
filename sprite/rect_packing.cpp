#include "sprite/rect_packing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace {

struct Rect {
  int x, y, w, h;
};

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool intersects(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// One page: the maximal free rectangles, which overlap each other, so that a
// rectangle may go anywhere it fits.
class MaxRectsPage {
 public:
  MaxRectsPage(int w, int h) : free_{{0, 0, w, h}} {}

  // The place that keeps the rectangle's lower edge highest up the page,
  // the leftmost of those; false when it fits nowhere.
  bool find(int w, int h, Rect& place) const {
    bool found = false;
    for (const Rect& f : free_) {
      if (f.w < w || f.h < h) continue;
      if (!found || f.y < place.y || (f.y == place.y && f.x < place.x)) {
        found = true;
        place = {f.x, f.y, w, h};
      }
    }
    return found;
  }

  // Takes the rectangle out of every free one it overlaps, keeping the
  // pieces around it that no other free rectangle holds already.
  void occupy(const Rect& used) {
    std::vector<Rect> pieces;
    for (std::size_t i = free_.size(); i-- > 0;) {
      const Rect f = free_[i];
      if (!intersects(f, used)) continue;
      if (used.x > f.x) pieces.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) pieces.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) pieces.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) pieces.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
      free_[i] = free_.back();
      free_.pop_back();
    }
    // A piece lies within the free rectangle it was cut from, and free
    // rectangles never hold one another, so no older free rectangle can lie
    // within a piece: only the pieces need pruning.
    std::vector<Rect> kept;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const Rect& p = pieces[i];
      bool held = std::any_of(free_.begin(), free_.end(), [&](const Rect& f) { return contains(f, p); });
      for (std::size_t j = 0; j < pieces.size() && !held; ++j) {
        // Of two equal pieces the later one stays.
        if (j != i && contains(pieces[j], p) && (!contains(p, pieces[j]) || j > i)) held = true;
      }
      if (!held) kept.push_back(p);
    }
    free_.insert(free_.end(), kept.begin(), kept.end());
  }

 private:
  std::vector<Rect> free_;
};

int roundpoweroftwo(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// One way to fill a page: the rectangles that went onto it and where.
struct PageTry {
  std::vector<int> placed;  // indices into the sizes
  std::vector<Rect> rects;  // rects[k] holds sizes[placed[k]]
  int64_t placedarea = 0;
  PackSize page{};
};

PageTry fillpage(const std::vector<PackSize>& sizes, const std::vector<int>& order, int w, int h, bool pot) {
  PageTry t;
  MaxRectsPage page(w, h);
  for (int i : order) {
    Rect place;
    if (!page.find(sizes[i].w, sizes[i].h, place)) continue;
    page.occupy(place);
    t.placed.push_back(i);
    t.rects.push_back(place);
    t.placedarea += int64_t(place.w) * place.h;
    t.page.w = std::max(t.page.w, place.x + place.w);
    t.page.h = std::max(t.page.h, place.y + place.h);
  }
  if (pot) t.page = {roundpoweroftwo(t.page.w), roundpoweroftwo(t.page.h)};
  return t;
}

// Page widths worth trying for rectangles of this total area: about square,
// and wider, never narrower than the widest rectangle.
std::vector<int> pagewidths(int64_t area, int widest, const PackLimits& limits) {
  std::vector<int> widths;
  if (limits.powerOfTwo) {
    for (int w = roundpoweroftwo(widest); w <= limits.maxsize; w *= 2) widths.push_back(w);
  } else {
    double side = std::sqrt(double(area));
    for (double f : {1.0, 1.03, 1.07, 1.12, 1.2, 1.3, 1.45, 1.65, 2.0}) {
      widths.push_back(std::clamp(int(std::ceil(side * f)), widest, limits.maxsize));
    }
  }
  widths.push_back(limits.maxsize);
  std::sort(widths.begin(), widths.end());
  widths.erase(std::unique(widths.begin(), widths.end()), widths.end());
  return widths;
}

// The smallest page that takes every rectangle left, or else the fullest
// page of the largest size.
PageTry bestpage(const std::vector<PackSize>& sizes, const std::vector<int>& left, const PackLimits& limits) {
  int64_t area = 0;
  int widest = 0;
  for (int i : left) {
    area += int64_t(sizes[i].w) * sizes[i].h;
    widest = std::max(widest, sizes[i].w);
  }
  PageTry best;
  bool bestwhole = false;
  // The tallest first: each row of the page then starts with its tallest
  // rectangle and the shorter ones fill in beside and below.
  std::vector<int> order = left;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return sizes[a].h != sizes[b].h ? sizes[a].h > sizes[b].h : sizes[a].w > sizes[b].w;
  });
  for (int w : pagewidths(area, widest, limits)) {
    PageTry t = fillpage(sizes, order, w, limits.maxsize, limits.powerOfTwo);
    bool whole = t.placed.size() == left.size();
    int64_t pagearea = int64_t(t.page.w) * t.page.h;
    bool better = whole ? (!bestwhole || pagearea < int64_t(best.page.w) * best.page.h)
                        : (!bestwhole && t.placedarea > best.placedarea);
    if (best.placed.empty() || better) {
      best = std::move(t);
      bestwhole = whole;
    }
  }
  return best;
}

int floorpoweroftwo(int n) {
  int p = 1;
  while (p * 2 <= n) p *= 2;
  return p;
}

}  // namespace

std::string packrectangles(const std::vector<PackSize>& sizes, const PackLimits& asked, PackedPages& packed) {
  // A page of powers of two is never larger than the power of two that fits.
  PackLimits limits = asked;
  if (limits.powerOfTwo) limits.maxsize = floorpoweroftwo(limits.maxsize);
  packed = {};
  packed.places.resize(sizes.size());
  std::vector<int> left;
  for (int i = 0; i < int(sizes.size()); ++i) {
    const PackSize& s = sizes[i];
    if (s.w > limits.maxsize || s.h > limits.maxsize) {
      return "a frame of " + std::to_string(s.w) + " x " + std::to_string(s.h) +
             " pixels is larger than a page of at most " + std::to_string(limits.maxsize) + " pixels a side";
    }
    if (s.w > 0 && s.h > 0) left.push_back(i);
  }
  while (!left.empty()) {
    PageTry t = bestpage(sizes, left, limits);
    int page = int(packed.pages.size());
    for (std::size_t k = 0; k < t.placed.size(); ++k) {
      packed.places[t.placed[k]] = {page, t.rects[k].x, t.rects[k].y};
    }
    packed.pages.push_back(t.page);
    std::vector<bool> done(sizes.size(), false);
    for (int i : t.placed) done[i] = true;
    left.erase(std::remove_if(left.begin(), left.end(), [&](int i) { return done[i]; }), left.end());
  }
  if (packed.pages.empty()) packed.pages.push_back({0, 0});
  return "";
}
