/*
 * Keeps sprites in a list ordered by last use, with a hash index from key to list node. A hit
 * moves its node to the front; a miss builds the rotated square, stretches it into a new front
 * node and counts its bytes. A returned pointer lasts until trim removes that entry.
 */
#include "canvas/sprite_cache.h"

#include <allegro.h>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include "canvas/mask_color.h"
#include "canvas/placement.h"

namespace {

// Enough for every sprite of a few hundred objects in two frames.
constexpr long long kBudget = 128LL << 20;  // bytes

// Rounds up to whole bytes, so 15-bit pixels count as 2.
int bytesperpixel(BITMAP* b) { return (bitmap_color_depth(b) + 7) / 8; }

long long bytesof(const MAS::Bitmap& b) { return static_cast<long long>(b.w()) * b.h() * bytesperpixel(b.bmp()); }

}  // namespace

uint64_t picturedigest(const MAS::Bitmap& picture) {
  BITMAP* b = picture.bmp();
  if (!b) return 0;
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
  // Hashed before the pixels, so a 2 x 8 and a 4 x 4 picture with the same bytes get different
  // digests.
  const int size[] = {b->w, b->h, bitmap_color_depth(b)};
  XXH3_64bits_update(&state, size, sizeof size);
  const size_t row = static_cast<size_t>(b->w) * bytesperpixel(b);
  for (int y = 0; y < b->h; ++y) XXH3_64bits_update(&state, b->line[y], row);
  return XXH3_64bits_digest(&state);
}

size_t SpriteCache::KeyHash::operator()(const SpriteKey& k) const {
  return static_cast<size_t>(k.picture ^ (static_cast<uint64_t>(k.angle) << 1) ^ (k.flip ? 1u : 0u) ^
                             (static_cast<uint64_t>(k.width) << 9) ^ (static_cast<uint64_t>(k.height) << 31));
}

bool SpriteCache::keeps(int width, int height) {
  return static_cast<long long>(width) * height <= kLargestKeptSprite;
}

const MAS::Bitmap* SpriteCache::sprite(const SpriteKey& key, const Tile& t, int frame) {
  // On a hit neither t nor frame is looked at, so the key must already describe them.
  auto found = index_.find(key);
  if (found != index_.end()) {
    // splice relinks the node without invalidating iterators, so the index entry stays right.
    entries_.splice(entries_.begin(), entries_, found->second);
    found->second->recent = true;
    return &found->second->sprite;
  }
  MAS::Bitmap square;
  if (!rotationsquare(square, t, frame)) return nullptr;
  entries_.emplace_front();
  Entry& e = entries_.front();
  e.key = key;
  e.recent = true;
  e.sprite.Create(key.width, key.height);
  if (!e.sprite) {
    // The index and the byte count are not yet touched, so dropping the node undoes everything.
    entries_.pop_front();
    return nullptr;
  }
  e.sprite.Clear(maskcolor());
  square.DrawStretched(e.sprite, 0, 0, key.width, key.height);
  index_[key] = entries_.begin();
  bytes_ += bytesof(e.sprite);
  return &e.sprite;
}

void SpriteCache::trim() {
  // Used entries move to the front, so a recent one at the back means all are recent; the cache
  // may then stay over budget.
  while (bytes_ > kBudget && !entries_.empty() && !entries_.back().recent) {
    bytes_ -= bytesof(entries_.back().sprite);
    // The key lives in the node, so the index entry goes first.
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  for (Entry& e : entries_) e.recent = false;
}
