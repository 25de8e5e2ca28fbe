#include "sprite/figure_layer.h"

#include <allegro.h>

#include <algorithm>
#include <utility>

#include "sprite/mask_color.h"
#include "sprite/placement.h"
#include "sprite/rotation_map.h"

namespace {

using Pixel = uint32_t;
constexpr uint64_t kAll = ~uint64_t{0};

bool ofthirtytwobits(const MAS::Bitmap& b) { return bitmap_color_depth(b.bmp()) == 32; }

// Whether Allegro turns the picture onto its square by copying its pixels as
// they are, which is what reading them straight from the picture takes.
bool turnedascopied(const Tile& t, const MAS::Bitmap& square) {
  return is_memory_bitmap(t.bmp()) && ofthirtytwobits(t) && ofthirtytwobits(square);
}

Pixel* row(BITMAP* b, int y) { return reinterpret_cast<Pixel*>(b->line[y]); }

// Allegro's translucency blender at 32 bits (set_trans_blender) for an
// alpha n already taken as Allegro takes it: red and blue blended together,
// green apart. Allegro works in unsigned long; the 24 bits the result keeps
// come out the same in 32-bit arithmetic.
Pixel blend(Pixel x, Pixel y, Pixel n) {
  const Pixel redblue = ((x & 0xFF00FFu) - (y & 0xFF00FFu)) * n / 256 + y;
  const Pixel green = ((x & 0xFF00u) - (y & 0xFF00u)) * n / 256 + (y & 0xFF00u);
  return (redblue & 0xFF00FFu) | (green & 0xFF00u);
}

// Columns x0 to x1 - 1 as the bits of the words that hold them: word k
// holds columns 64k to 64k + 63.
struct Span {
  int x0, x1;
  int firstword() const { return x0 >> 6; }
  int lastword() const { return (x1 - 1) >> 6; }
  uint64_t bits(int k) const {
    const int low = k == firstword() ? x0 & 63 : 0, high = k == lastword() ? (x1 - 1) & 63 : 63;
    return (kAll << low) & (kAll >> (63 - high));
  }
};

int lowestbit(uint64_t bits) { return __builtin_ctzll(bits); }
int highestbit(uint64_t bits) { return 63 - __builtin_clzll(bits); }

// Where a stamp's pixels are read from, and which of them are worth
// reading: the picture itself, whose pixels all are...
struct PictureItself {
  BITMAP* picture;
  bool at(int x, int y) const { return pixel(x, y) != static_cast<Pixel>(bitmap_mask_color(picture)); }
  bool any(int, int, int, int) const { return true; }
  Pixel pixel(int x, int y) const { return row(picture, y)[x]; }
};

// ...the picture's opaque pixels as OpaquePixels knows them...
struct KnownPicture {
  const OpaquePixels& opaque;
  BITMAP* picture;
  bool at(int x, int y) const { return opaque.at(x, y); }
  bool any(int x0, int y0, int x1, int y1) const { return opaque.any(x0, y0, x1, y1); }
  Pixel pixel(int x, int y) const { return row(picture, y)[x]; }
};

// ...or those of a sparse picture, with their colours kept close together.
struct KnownColours {
  const OpaquePixels& opaque;
  bool at(int x, int y) const { return opaque.at(x, y); }
  bool any(int x0, int y0, int x1, int y1) const { return opaque.any(x0, y0, x1, y1); }
  Pixel pixel(int x, int y) const { return opaque.colour(x, y); }
};

// The lower of two list indices, -1 standing for none.
int lowerindex(int a, int b) { return a < 0 ? b : b < 0 ? a : std::min(a, b); }

}  // namespace

bool drawstamp(MAS::Bitmap& target, const Stamp& s) {
  const Placement p = placement(*s.tile, s.frame);
  return placeobject(target, *s.tile, s.frame, s.x - p.left, s.y - p.top);
}

bool FigureLayer::holds(const std::vector<Stamp>& stamps, int w, int h) const {
  return painted_ && pixels_.w() == w && pixels_.h() == h && stamps_ == stamps;
}

void FigureLayer::paint(const std::vector<Stamp>& stamps, int w, int h, StretchMaps& maps, OpaquePixelsOf& opaque) {
  stamps_ = stamps;
  if (pixels_.w() != w || pixels_.h() != h) pixels_.Create(w, h);
  painted_ = static_cast<bool>(pixels_);
  covered_.clear();
  leftout_ = -1;
  if (!painted_) return;
  pixels_.Clear(maskcolor());
  if (ofthirtytwobits(pixels_)) {
    painttopmostfirst(maps, opaque);
    pixels_.Changed();
  } else {
    for (const Stamp& s : stamps)
      if (!drawstamp(pixels_, s)) leftout_ = lowerindex(leftout_, s.index);
  }
}

// Topmost first: each object fills only the pixels not yet covered, with
// what Allegro's masked stretch would put there. Its rotation square is
// made, for an object that cannot have one must be left out as when it is
// drawn the plain way, but not drawn: each pixel is read from the picture
// where the square would have taken it (sprite/rotation_map.h), and only
// where the square's row holds the picture at all. Pictures Allegro would
// convert as it turns them have their square drawn where those pixels take
// theirs from.
void FigureLayer::painttopmostfirst(StretchMaps& maps, OpaquePixelsOf& opaque) {
  const int w = pixels_.w(), h = pixels_.h();
  words_ = (w + 63) / 64;
  covered_.assign(static_cast<size_t>(words_) * h, 0);
  long long open = static_cast<long long>(w) * h;
  for (auto s = stamps_.rbegin(); s != stamps_.rend() && open > 0; ++s) {
    const std::vector<Box> parts = openparts({std::max(s->x, 0), std::max(s->y, 0), std::min(s->x + s->size, w),
                                              std::min(s->y + s->size, h)});
    if (parts.empty()) continue;
    const StretchMap& map = maps.square(s->side, s->size);
    MAS::Bitmap square;
    if (map.columns.empty() || !newrotationsquare(square, *s->tile, s->frame)) {
      leftout_ = lowerindex(leftout_, s->index);
      continue;
    }
    if (turnedascopied(*s->tile, square)) {
      mapturn(square, *s, map);
      BITMAP* picture = s->tile->bmp();
      const OpaquePixels* known = opaque.picture(*s->tile);
      for (const Box& part : parts) {
        if (!known) open -= fillturned(part, PictureItself{picture}, map, s->x, s->y);
        else if (known->keepscolours()) open -= fillturned(part, KnownColours{*known}, map, s->x, s->y);
        else open -= fillturned(part, KnownPicture{*known, picture}, map, s->x, s->y);
      }
      continue;
    }
    for (const Box& part : parts) {
      drawrotationpart(square, *s->tile, s->frame, map.columns[part.x0 - s->x], map.rows[part.y0 - s->y],
                       map.columns[part.x1 - 1 - s->x], map.rows[part.y1 - 1 - s->y]);
      open -= fill(part, square, map, s->x, s->y);
    }
  }
}

// Each row with an open pixel joins the run of rows above it, if any; a
// run's box spans the open pixels of all its rows.
std::vector<FigureLayer::Box> FigureLayer::openparts(const Box& area) const {
  std::vector<Box> parts;
  if (area.empty()) return parts;
  const Span across{area.x0, area.x1};
  for (int y = area.y0; y < area.y1; ++y) {
    const uint64_t* c = &covered_[static_cast<size_t>(y) * words_];
    auto open = [&](int k) { return ~c[k] & across.bits(k); };
    int first = across.firstword(), last = across.lastword();
    while (first <= last && !open(first)) ++first;
    if (first > last) continue;
    while (!open(last)) --last;
    const int x0 = 64 * first + lowestbit(open(first)), x1 = 64 * last + highestbit(open(last)) + 1;
    if (!parts.empty() && parts.back().y1 == y) {
      Box& run = parts.back();
      run.x0 = std::min(run.x0, x0);
      run.x1 = std::max(run.x1, x1);
      run.y1 = y + 1;
    } else {
      parts.push_back({x0, y, x1, y + 1});
    }
  }
  return parts;
}

// An open pixel shows the mask colour, so it may take the square's pixel
// whatever that is; only a pixel other than the mask colour covers it.
long long FigureLayer::fill(const Box& part, const MAS::Bitmap& square, const StretchMap& map, int left, int top) {
  const Pixel mask = static_cast<Pixel>(bitmap_mask_color(pixels_.bmp()));
  const Span across{part.x0, part.x1};
  long long covered = 0;
  for (int y = part.y0; y < part.y1; ++y) {
    uint64_t* c = &covered_[static_cast<size_t>(y) * words_];
    Pixel* d = row(pixels_.bmp(), y);
    const Pixel* from = row(square.bmp(), map.rows[y - top]);
    for (int k = across.firstword(); k <= across.lastword(); ++k) {
      uint64_t bits = ~c[k] & across.bits(k);
      if (!bits) continue;
      // Pixel 64k + i takes the square's column map.columns[offset + i].
      const int base = 64 * k, offset = base - left;
      uint64_t now = 0;
      auto take = [&](int i) {
        const Pixel p = from[map.columns[offset + i]];
        d[base + i] = p;
        const bool hit = p != mask;
        now |= static_cast<uint64_t>(hit) << i;
        covered += hit;
      };
      // Open pixels side by side, as a whole object's row on open ground
      // has them, go in one run; scattered ones one by one.
      const int first = lowestbit(bits), last = highestbit(bits);
      if (bits == ((kAll >> (63 - last)) & (kAll << first))) {
        for (int i = first; i <= last; ++i) take(i);
      } else {
        for (; bits; bits &= bits - 1) take(lowestbit(bits));
      }
      c[k] |= now;
    }
  }
  return covered;
}

void FigureLayer::mapturn(const MAS::Bitmap& square, const Stamp& s, const StretchMap& map) {
  maprotation(turn_, square, *s.tile, s.frame);
  // The stamp's columns that take a column of the square left of each.
  firstcolumn_.assign(static_cast<std::size_t>(square.w()) + 1, 0);
  for (const int from : map.columns) ++firstcolumn_[static_cast<std::size_t>(from) + 1];
  for (std::size_t i = 1; i < firstcolumn_.size(); ++i) firstcolumn_[i] += firstcolumn_[i - 1];
}

// Rows of the stamp that take the same row of the square, as a stretch
// beyond 100 % has them, are filled together: each pixel of the square is
// read once for all of them.
template <typename Pixels>
long long FigureLayer::fillturned(const Box& part, const Pixels& pixels, const StretchMap& map, int left, int top) {
  constexpr int kMostRows = 4;
  long long covered = 0;
  for (int y = part.y0, rows = 1; y < part.y1; y += rows) {
    const int taken = map.rows[y - top];
    for (rows = 1; rows < kMostRows && y + rows < part.y1 && map.rows[y + rows - top] == taken;) ++rows;
    const RotationMap::Row& r = turn_.rows[taken];
    if (r.first > r.last) continue;
    // Elsewhere the square holds the mask colour, which an open pixel
    // shows already.
    const Span across{std::max(part.x0, left + firstcolumn_[r.first]),
                      std::min(part.x1, left + firstcolumn_[r.last + 1])};
    if (across.x0 >= across.x1) continue;
    // The picture point of the square's column 0 on this row, 16.16, in
    // Allegro's 32-bit arithmetic (sprite/rotation_map.h): each column of
    // the square adds a step.
    const uint32_t dx = static_cast<uint32_t>(turn_.dx), dy = static_cast<uint32_t>(turn_.dy);
    const uint32_t startx = static_cast<uint32_t>(r.x) - dx * static_cast<uint32_t>(r.first),
                   starty = static_cast<uint32_t>(r.y) - dy * static_cast<uint32_t>(r.first);
    uint64_t* c[kMostRows];
    Pixel* d[kMostRows];
    for (int j = 0; j < rows; ++j) {
      c[j] = &covered_[static_cast<size_t>(y + j) * words_];
      d[j] = row(pixels_.bmp(), y + j);
    }
    for (int k = across.firstword(); k <= across.lastword(); ++k) {
      uint64_t bits = 0;
      for (int j = 0; j < rows; ++j) bits |= ~c[j][k];
      bits &= across.bits(k);
      if (!bits) continue;
      const int base = 64 * k;
      const int* columns = &map.columns[static_cast<std::size_t>(base - left)];
      // The picture's pixel that the stamp's column base + i shows.
      auto at = [&](int i) {
        const uint32_t column = static_cast<uint32_t>(columns[i]);
        return std::pair<int, int>{static_cast<int32_t>(startx + dx * column) >> 16,
                                   static_cast<int32_t>(starty + dy * column) >> 16};
      };
      // The open columns take their pixels along a segment of the picture,
      // between those the first and the last take: nothing to read where
      // that segment's box has no opaque cell. (Words cut in smaller
      // pieces, each asked on its own, come out slower: what the cells
      // spare is less than what the asking costs.)
      const auto [x0, y0] = at(lowestbit(bits));
      const auto [x1, y1] = at(highestbit(bits));
      if (!pixels.any(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1))) continue;
      uint64_t now = 0;
      for (uint64_t open = bits; open; open &= open - 1) {
        const int i = lowestbit(open);
        const auto [px, py] = at(i);
        if (!pixels.at(px, py)) continue;
        const Pixel p = pixels.pixel(px, py);
        for (int j = 0; j < rows; ++j) d[j][base + i] = (c[j][k] >> i) & 1 ? d[j][base + i] : p;
        now |= uint64_t{1} << i;
      }
      for (int j = 0; j < rows; ++j) {
        covered += __builtin_popcountll(now & ~c[j][k]);
        c[j][k] |= now;
      }
    }
  }
  return covered;
}

// Runs of up to 64 pixels that hold a covered one, as the layer's pixels and
// the target's: the rest of the layer is all mask colour. Runs of a full 64
// are passed as such, so that the compiler works on several pixels at once.
template <typename Run>
void FigureLayer::eachcoveredrun(Run run, MAS::Bitmap& target) const {
  const int w = pixels_.w(), h = pixels_.h(), fullwords = w / 64;
  for (int y = 0; y < h; ++y) {
    const uint64_t* c = &covered_[static_cast<size_t>(y) * words_];
    const Pixel* s = row(pixels_.bmp(), y);
    Pixel* d = row(target.bmp(), y);
    for (int k = 0; k < fullwords; ++k)
      if (c[k]) run(s + 64 * k, d + 64 * k, 64);
    if (fullwords < words_ && c[fullwords]) run(s + 64 * fullwords, d + 64 * fullwords, w - 64 * fullwords);
  }
  target.Changed();
}

int FigureLayer::drawover(MAS::Bitmap& target) const {
  if (!painted_) {
    int leftout = -1;
    for (const Stamp& s : stamps_)
      if (!drawstamp(target, s)) leftout = lowerindex(leftout, s.index);
    return leftout;
  }
  if (covered_.empty() || !ofthirtytwobits(target)) {
    pixels_.Draw(target, 0, 0);
    return leftout_;
  }
  const Pixel mask = static_cast<Pixel>(bitmap_mask_color(pixels_.bmp()));
  eachcoveredrun([&](const Pixel* __restrict__ s, Pixel* __restrict__ d, int length) {
    for (int x = 0; x < length; ++x) d[x] = s[x] != mask ? s[x] : d[x];
  }, target);
  return leftout_;
}

void FigureLayer::blendover(MAS::Bitmap& target, int alpha) const {
  if (!painted_) return;
  if (covered_.empty() || !ofthirtytwobits(target)) {
    set_trans_blender(0, 0, 0, alpha);
    pixels_.DrawTrans(target, 0, 0);
    return;
  }
  const Pixel mask = static_cast<Pixel>(bitmap_mask_color(pixels_.bmp()));
  // Allegro's blender takes alpha 1 as 2, 255 as 256, and 0 as 0.
  const Pixel n = alpha > 0 ? static_cast<Pixel>(alpha) + 1 : 0;
  eachcoveredrun([&](const Pixel* __restrict__ s, Pixel* __restrict__ d, int length) {
    for (int x = 0; x < length; ++x) d[x] = s[x] != mask ? blend(s[x], d[x], n) : d[x];
  }, target);
}

std::size_t FigureLayer::bytes() const {
  const std::size_t pixels =
      pixels_ ? static_cast<std::size_t>(pixels_.w()) * pixels_.h() * ((bitmap_color_depth(pixels_.bmp()) + 7) / 8) : 0;
  return pixels + covered_.capacity() * sizeof(uint64_t) + turn_.rows.capacity() * sizeof(RotationMap::Row) +
         firstcolumn_.capacity() * sizeof(int);
}
