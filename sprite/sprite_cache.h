// Objects' pictures as the canvas places them (rotated, flipped and
// stretched), kept from one draw to the next as Allegro's run-length
// sprites, which skip the transparent corners of a rotated picture in whole
// runs and draw the same pixels as a masked bitmap. A sprite is found again by
// what its picture holds, not by where the picture lives, so a picture
// loaded anew, merged with paint or freed and reallocated at the same
// address never brings back a stale sprite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "kit/pictures/bitmap.h"
#include "sprite/tile.h"

struct RLE_SPRITE;

// A digest of the picture's size and pixels.
uint64_t picturedigest(const MAS::Bitmap& picture);

struct SpriteKey {
  uint64_t picture;   // picturedigest of the object's picture
  int angle;
  bool flip;
  int width, height;  // the placed size
  bool operator==(const SpriteKey& o) const {
    return picture == o.picture && angle == o.angle && flip == o.flip && width == o.width && height == o.height;
  }
};

// Sprites past this size are not kept: they are drawn anew each time.
constexpr long long kLargestKeptSprite = 1 << 20;  // pixels

class SpriteCache {
 public:
  // Whether a sprite of this placed size is kept at all.
  static bool keeps(int width, int height);

  // Draws the object's picture as placed in the frame, its top-left corner
  // at (x, y), making the sprite now unless it is kept from before. Draws
  // nothing when the sprite cannot be made.
  void draw(MAS::Bitmap& target, const SpriteKey& key, const Tile& t, int frame, int x, int y);

  // Frees the sprites used least recently until the cache fits its budget;
  // those used since the last trim stay.
  void trim();

 private:
  struct KeyHash {
    size_t operator()(const SpriteKey& k) const;
  };
  struct RleDeleter {
    void operator()(RLE_SPRITE* s) const;
  };
  struct Entry {
    SpriteKey key;
    std::unique_ptr<RLE_SPRITE, RleDeleter> sprite;
    bool recent;  // used since the last trim
  };

  // The sprite for the key, made now when it is not kept; null when it
  // cannot be made.
  const RLE_SPRITE* find(const SpriteKey& key, const Tile& t, int frame);

  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<SpriteKey, std::list<Entry>::iterator, KeyHash> index_;
  long long bytes_ = 0;
};
