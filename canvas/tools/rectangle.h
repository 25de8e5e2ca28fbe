// The Rectangle tool: a rectangle with the press and the release at opposite corners, filled with Shift held.
#pragma once

#include "canvas/tools/shape_tool.h"

class RectangleTool : public ShapeTool {
 public:
  RectangleTool() : ShapeTool(Tool::RECTANGLE) {}
};
