// Objects' pictures as the canvas places them (rotated, flipped and
// stretched), kept from one draw to the next. A sprite is found again by
// what its picture holds, not by where the picture lives, so a picture
// loaded anew, merged with paint or freed and reallocated at the same
// address never brings back a stale sprite.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>

#include "document/tile.h"
#include "kit/bitmap.h"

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

  // The object's picture as placed in the frame, width x height, on the mask
  // colour; made now unless kept from before. Null when it cannot be made.
  const MAS::Bitmap* sprite(const SpriteKey& key, const Tile& t, int frame);

  // Frees the sprites used least recently until the cache fits its budget;
  // those used since the last trim stay.
  void trim();

 private:
  struct KeyHash {
    size_t operator()(const SpriteKey& k) const;
  };
  struct Entry {
    SpriteKey key;
    MAS::Bitmap sprite;
    bool recent;  // used since the last trim
  };

  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<SpriteKey, std::list<Entry>::iterator, KeyHash> index_;
  long long bytes_ = 0;
};
