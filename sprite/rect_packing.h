// Packing rectangles onto as few and as small pages as will hold them: the
// atlas of a packed sprite sheet. The method is MaxRects: a page keeps every
// maximal free rectangle, so a rectangle may go wherever it fits; the
// tallest rectangles go first, each where its lower edge stays highest up
// the page (the bottom-left rule, which on trimmed frames leaves about half
// the room empty that best short side fit leaves). A page is tried at
// several widths and the smallest is kept.
#pragma once

#include <string>
#include <vector>

struct PackSize {
  int w = 0, h = 0;
};

// Where one rectangle went: its page and its top-left corner there.
struct PackPlace {
  int page = 0;
  int x = 0, y = 0;
};

struct PackLimits {
  int maxsize = 4096;       // no page wider or taller
  bool powerOfTwo = false;  // page sides rounded up to powers of two
};

struct PackedPages {
  std::vector<PackPlace> places;  // places[i] holds sizes[i]
  std::vector<PackSize> pages;    // each page just large enough for what it holds
};

// Packs the rectangles, none overlapping another on its page. Rectangles of
// no width or height take no room and stand at (0, 0) of page 0. Returns ""
// or, when a rectangle is larger than a page may be, why not in words.
std::string packrectangles(const std::vector<PackSize>& sizes, const PackLimits& limits, PackedPages& packed);
