/*
 * Draws placed sprites through a list ordered by last use and an index into it by key. A draw
 * looks up the key, builds and stores the sprite on a miss, and moves it to the front on a hit.
 * Nothing is freed until trim runs, so the cache can outgrow its budget between trims.
 */
#include "sprite/sprite_cache.h"

#include <allegro.h>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

#include "sprite/mask_color.h"
#include "sprite/placement.h"

namespace {

// Enough for every sprite of a few hundred objects in two frames.
constexpr long long kBudget = 128LL << 20;  // bytes

// Rounds up to whole bytes: a depth of 15 gives (15 + 7) / 8 = 2.
int bytesperpixel(BITMAP* b) { return (bitmap_color_depth(b) + 7) / 8; }

}  // namespace

uint64_t picturedigest(const MAS::Bitmap& picture) {
  // Size and depth go in first, so a 2x8 and a 4x4 picture with the same bytes differ.
  BITMAP* b = picture.bmp();
  if (!b) return 0;
  XXH3_state_t state;
  XXH3_64bits_reset(&state);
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
  // Widened before multiplying, so large sizes cannot overflow int; 1024 x 1024 is exactly the
  // limit and still kept.
  return static_cast<long long>(width) * height <= kLargestKeptSprite;
}

void SpriteCache::RleDeleter::operator()(RLE_SPRITE* s) const { destroy_rle_sprite(s); }

void SpriteCache::draw(MAS::Bitmap& target, const SpriteKey& key, const Tile& t, int frame, int x, int y) {
  if (!target) return;
  if (const RLE_SPRITE* s = find(key, t, frame)) {
    draw_rle_sprite(target.bmp(), s, x, y);
    target.Changed();
  }
}

const RLE_SPRITE* SpriteCache::find(const SpriteKey& key, const Tile& t, int frame) {
  auto found = index_.find(key);
  if (found != index_.end()) {
    // Splicing leaves list iterators valid, so the index needs no update.
    entries_.splice(entries_.begin(), entries_, found->second);
    found->second->recent = true;
    return found->second->sprite.get();
  }
  MAS::Bitmap square;
  if (!rotationsquare(square, t, frame)) return nullptr;
  MAS::Bitmap stretched(key.width, key.height);
  if (!stretched) return nullptr;
  stretched.Clear(maskcolor());
  square.DrawStretched(stretched, 0, 0, key.width, key.height);
  RLE_SPRITE* sprite = get_rle_sprite(stretched.bmp());
  if (!sprite) return nullptr;
  entries_.push_front(Entry{key, std::unique_ptr<RLE_SPRITE, RleDeleter>(sprite), true});
  index_[key] = entries_.begin();
  bytes_ += sprite->size;
  return sprite;
}

void SpriteCache::trim() {
  // Used entries move to the front, so the first recent one from the back ends the search, even
  // over budget.
  while (bytes_ > kBudget && !entries_.empty() && !entries_.back().recent) {
    bytes_ -= entries_.back().sprite->size;
    // The index entry goes first, as its key is read from the list entry.
    index_.erase(entries_.back().key);
    entries_.pop_back();
  }
  for (Entry& e : entries_) e.recent = false;
}
