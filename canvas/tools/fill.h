// The Fill tool: a press floods the area of the colour under the pointer,
// as the picture shows it with the paint over it.
#pragma once

#include "canvas/tools/paint_tool.h"

class FillTool : public PaintTool {
 public:
  void press(table& canvas, const ToolPointer& p) override;
};
