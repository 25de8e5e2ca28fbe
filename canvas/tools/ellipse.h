// The Ellipse tool: an ellipse inscribed in the rectangle between the press and the release, filled with Shift held.
#pragma once

#include "canvas/tools/shape_tool.h"

class EllipseTool : public ShapeTool {
 public:
  EllipseTool() : ShapeTool(Tool::ELLIPSE) {}
};
