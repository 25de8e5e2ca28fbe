// A paint tool of single-bitmap mode. The canvas only routes: at each tick
// it hands the chosen tool the left button's press, its drag while it is
// held and its release, with the pointer in the selected picture's pixels,
// and lets the tool draw what it shows over the picture; the editor's keys
// go to the tool that owns them. Each tool keeps its
// own state; each release, fill or put-down that paints is one undo step.
#pragma once

#include "kit/pictures/bitmap.h"
#include "kit/widget.h"
#include "sprite/tile.h"

class table;

// The pointer as a tool sees it at one tick.
struct ToolPointer {
  const Tile* picture;  // the selected object's picture; null when it has none
  MAS::Point at;        // the pointer in the picture's pixels, when there is one
  bool inside;          // the pointer lies over the canvas
  bool shift;           // Shift is held
};

class PaintTool {
 public:
  virtual ~PaintTool() = default;

  // The left button went down over the canvas (a click that only closed a
  // window or a menu does not count).
  virtual void press(table& /*canvas*/, const ToolPointer& /*p*/) {}
  // At every tick while the left button is held, wherever the press was.
  virtual void drag(table& /*canvas*/, const ToolPointer& /*p*/) {}
  // The left button came up.
  virtual void release(table& /*canvas*/, const ToolPointer& /*p*/) {}
  // Another tool was chosen, or single-bitmap mode left: a drag in progress
  // ends without painting.
  virtual void leave() {}
  // A key of single-bitmap mode; true when the tool used it.
  virtual bool key(table& /*canvas*/, const MAS::Key& /*key*/) { return false; }

  // Draws over `picture` at (x, y) of the composition: under the pink mask
  // (overmask false) and over it (true), in the background colour where
  // it shows the mask colour.
  virtual void drawover(MAS::Bitmap& /*comp*/, const Tile& /*picture*/, int /*x*/, int /*y*/, bool /*overmask*/,
                        int /*background*/) {}
  // Draws on the zoomed canvas, for the picture's top-left pixel at (x, y)
  // of the composition.
  virtual void drawzoomed(MAS::Bitmap& /*canvas*/, const Tile& /*picture*/, int /*x*/, int /*y*/, int /*zoom*/) {}
};
