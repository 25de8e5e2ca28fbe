// Which pixel of a picture Allegro's stretch_sprite takes for each pixel it
// draws. Its stretch is separable: the source column of a destination
// column depends only on the two widths, the source row of a destination
// row only on the two heights, wherever clipping cuts the sprite. So code of
// our own can draw any part of a stretched sprite pixel for pixel as
// stretch_sprite would, knowing the maps; they are taken from Allegro itself
// rather than worked out again, and kept, for objects' sizes repeat.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

// A from x from square stretched to to x to: for each destination column
// the source column, for each destination row the source row. Both empty
// when there was no memory to find them out.
struct StretchMap {
  std::vector<int> columns, rows;
};

class StretchMaps {
 public:
  // Valid until the next call.
  const StretchMap& square(int from, int to);
  std::size_t bytes() const { return bytes_; }

 private:
  std::unordered_map<uint64_t, StretchMap> maps_;
  std::size_t bytes_ = 0;
};
