// The shape tools, Line, Rectangle and Ellipse: each draws between the
// point where the left button went down and the point where it came up, in
// picture pixels, exactly as Allegro's own primitive draws.
#pragma once

#include <string>

#include "canvas/paint.h"
#include "canvas/stencil.h"

struct Shape {
  Tool tool;    // Tool::LINE, Tool::RECTANGLE or Tool::ELLIPSE
  bool filled;  // Shift held: a filled rectangle or ellipse
  int x1, y1;   // where the drag began
  int x2, y2;   // where it is now
};

// The pixels of a w x h picture that the shape covers: line(); rect() with
// the two points as opposite corners, or rectfill(); ellipse() inscribed in
// that rectangle, about its centre with half its sides as radii, or
// ellipsefill().
Stencil shapestencil(const Shape& shape, int w, int h);

// The shape as the user reads it after "Undo ".
std::string shapename(const Shape& shape);
