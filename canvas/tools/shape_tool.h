// What the Line, Rectangle and Ellipse tools share: the canvas shows the
// shape while the left button is held, and the release draws it. Shift, as
// held at each tick, fills a rectangle or an ellipse.
#pragma once

#include <optional>

#include "canvas/shapes.h"
#include "canvas/tools/paint_tool.h"

class ShapeTool : public PaintTool {
 public:
  void press(table& canvas, const ToolPointer& p) override;
  void drag(table& canvas, const ToolPointer& p) override;
  void release(table& canvas, const ToolPointer& p) override;
  void leave() override { shape_.reset(); }
  void drawover(MAS::Bitmap& comp, const Tile& picture, int x, int y, bool overmask, int background) override;

 protected:
  explicit ShapeTool(Tool kind) : kind_(kind) {}

 private:
  // Follows the pointer; false when there is no shape to follow.
  bool follow(table& canvas, const ToolPointer& p);

  Tool kind_;
  std::optional<Shape> shape_;  // the drag in progress
};
