#include "sprite/stretch_map.h"

#include <allegro.h>

#include <mutex>

#include "kit/pictures/allegro_stretch.h"

namespace {

// Sizes repeat for as long as the same pictures are shown at the same
// stretches; past this many maps the old ones are not worth telling apart.
constexpr std::size_t kMostMaps = 1024;

// A strip whose pixels hold their own indices, stretched by Allegro: what
// lands in each destination pixel names the source pixel it came from. At
// 32 bits no index below 2^24 is the mask colour, 0xFF00FF.
std::vector<int> stretched(bool across, int from, int to) {
  BITMAP* source = across ? create_bitmap_ex(32, from, 1) : create_bitmap_ex(32, 1, from);
  BITMAP* target = across ? create_bitmap_ex(32, to, 1) : create_bitmap_ex(32, 1, to);
  std::vector<int> indices;
  if (source && target) {
    for (int i = 0; i < from; ++i) putpixel(source, across ? i : 0, across ? 0 : i, i);
    stretch_sprite(target, source, 0, 0, across ? to : 1, across ? 1 : to);
    for (int i = 0; i < to; ++i) indices.push_back(getpixel(target, across ? i : 0, across ? 0 : i));
  }
  if (source) destroy_bitmap(source);
  if (target) destroy_bitmap(target);
  return indices;
}

}  // namespace

const StretchMap& StretchMaps::square(int from, int to) {
  const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(from)) << 32) | static_cast<uint32_t>(to);
  auto found = maps_.find(key);
  if (found != maps_.end()) return found->second;
  StretchMap map;
  {
    const std::lock_guard<std::mutex> stretching(MAS::AllegroStretchLock());
    map = StretchMap{stretched(true, from, to), stretched(false, from, to)};
  }
  if (map.columns.empty() || map.rows.empty()) map = StretchMap{};
  if (maps_.size() >= kMostMaps) {
    maps_.clear();
    bytes_ = 0;
  }
  bytes_ += (map.columns.size() + map.rows.size()) * sizeof(int);
  return maps_.emplace(key, std::move(map)).first->second;
}
