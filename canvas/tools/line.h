// The Line tool: a straight line from the press to the release.
#pragma once

#include "canvas/tools/shape_tool.h"

class LineTool : public ShapeTool {
 public:
  LineTool() : ShapeTool(Tool::LINE) {}
};
