/*
 * Turns a drag into a stencil by sizing one around the sorted corners, then letting an Allegro
 * primitive write 1 into its cells. The sorted corners serve the bounds and the ellipse; the other
 * shapes use the drag's own points.
 */
#include "canvas/shapes.h"

#include <allegro.h>

#include <algorithm>

Stencil shapestencil(const Shape& shape, int w, int h) {
  const int left = std::min(shape.x1, shape.x2), right = std::max(shape.x1, shape.x2);
  const int top = std::min(shape.y1, shape.y2), bottom = std::max(shape.y1, shape.y2);
  // A pixel to spare around the corners, so that no primitive is cut by
  // the stencil's edge: only the picture's edge cuts a shape.
  Stencil s = stencilbetween(left - 1, top - 1, right + 1, bottom + 1, w, h);
  if (!s) return s;
  BITMAP* cells = s.cells.get();
  // Moves picture coordinates into the stencil's cells, whose first one lies at (s.x, s.y) in the
  // picture.
  const int dx = -s.x, dy = -s.y;
  const int covered = 1;
  switch (shape.tool) {
    case Tool::LINE:
      // Needs the unsorted ends: a drag from (0, 5) to (5, 0) would become the other diagonal if
      // sorted.
      line(cells, shape.x1 + dx, shape.y1 + dy, shape.x2 + dx, shape.y2 + dy, covered);
      break;
    case Tool::RECTANGLE:
      if (shape.filled) rectfill(cells, shape.x1 + dx, shape.y1 + dy, shape.x2 + dx, shape.y2 + dy, covered);
      else rect(cells, shape.x1 + dx, shape.y1 + dy, shape.x2 + dx, shape.y2 + dy, covered);
      break;
    case Tool::ELLIPSE: {
      const int cx = (left + right) / 2 + dx, cy = (top + bottom) / 2 + dy;
      // Halves round down: x from 10 to 15 gives centre 12 and radius 2, so columns 10 to 14.
      const int rx = (right - left) / 2, ry = (bottom - top) / 2;
      if (shape.filled) ellipsefill(cells, cx, cy, rx, ry, covered);
      else ellipse(cells, cx, cy, rx, ry, covered);
      break;
    }
    default:
      break;
  }
  return s;
}

std::string shapename(const Shape& shape) {
  switch (shape.tool) {
    case Tool::LINE: return "line";
    case Tool::RECTANGLE: return shape.filled ? "filled rectangle" : "rectangle";
    case Tool::ELLIPSE: return shape.filled ? "filled ellipse" : "ellipse";
    default: return "shape";
  }
}
