/*
 * Orders and clips corners; a marked area stays uncut in the Selection and is clipped afresh for
 * the size asked about.
 */
#include "canvas/selection.h"

#include <algorithm>


std::optional<PictureRect> rectbetween(int x1, int y1, int x2, int y2, int w, int h) {
  const PictureRect r{std::max(0, std::min(x1, x2)), std::max(0, std::min(y1, y2)), std::min(w - 1, std::max(x1, x2)),
                      std::min(h - 1, std::max(y1, y2))};
  // Clipping crosses the edges when nothing is inside: x from -5 to -2 becomes 0 to -2.
  if (r.x1 > r.x2 || r.y1 > r.y2) return std::nullopt;
  return r;
}

std::optional<PictureRect> Selection::areawithin(int w, int h) const {
  if (!area) return std::nullopt;
  return rectbetween(area->x1, area->y1, area->x2, area->y2, w, h);
}

PictureRect Selection::piecerect() const {
  return {piecex, piecey, piecex + piece.w() - 1, piecey + piece.h() - 1};
}
