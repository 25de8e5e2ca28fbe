// The Pen: while the left button is held over the picture, each tick joins
// the stroke's previous point to the pointer's, on the paint layer, or on
// the pink mask when the colour is the mask colour.
#pragma once

#include "canvas/tools/paint_tool.h"

class PenTool : public PaintTool {
 public:
  void drag(table& canvas, const ToolPointer& p) override;
  void release(table& canvas, const ToolPointer& p) override;
  void leave() override;

  // Whether a stroke goes on, its previous point kept.
  bool stroking() const { return stroking_; }

 private:
  bool stroking_ = false;  // `last_` holds the stroke's previous point
  MAS::Point last_;
};
