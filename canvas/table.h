// The canvas: the 400 x 300 widget in the middle of the main window. In
// animation mode it shows the current frame with every object placed; in
// single-bitmap mode the selected picture with the paint layer and the pink
// mask over it. Both are magnified by the zoom about the centre and moved
// by the pan. It takes the mouse by polling it at every tick: the right
// button pans, the left one drags the selected object, draws the export
// rectangle or works the chosen paint tool (with Ctrl held from the press,
// it moves the selected object's pivot instead), the middle one picks the paint
// colour. The wheel zooms about the pointer. A click gives it the keyboard
// focus, for the editor's arrow keys (commands/keys.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "canvas/tools/ellipse.h"
#include "canvas/tools/fill.h"
#include "canvas/tools/line.h"
#include "canvas/tools/pen.h"
#include "canvas/tools/rectangle.h"
#include "canvas/tools/select.h"
#include "kit/pictures/bitmap.h"
#include "kit/widget.h"
#include "sprite/frame_composer.h"
#include "sprite/zoomed_frame.h"

class table : public MAS::Widget {
 public:
  static constexpr int kWidth = kCanvasWidth, kHeight = kCanvasHeight;

  ~table() override;
  void Draw(MAS::Bitmap& canvas) override;
  void MsgGotmouse() override;
  void MsgLostmouse() override;
  void MsgTick() override;
  void MsgWheel(int steps) override;
  bool MsgWantfocus() override { return true; }

  // The pointer in the canvas's own pixels, and whether it lies over the
  // canvas.
  MAS::Point pointer() const;
  bool pointerinside() const;

  // The bytes the canvas keeps between redraws to draw the next one fast.
  std::size_t keptbytes() const;

  bool inside = false;  // the current left press began inside the canvas

  // The Select tool, whose keys work whichever tool is chosen.
  SelectTool& selecttool() { return select_; }
  const PenTool& pentool() const { return pen_; }

  // Set by the window that holds the canvas.
  const MAS::Widget* menus = nullptr;  // the menu bar: a click while a menu is open is the menu's
  // The widgets whose right click opens a menu of their own: a right press
  // on them is theirs, and pans nothing.
  std::vector<const MAS::Widget*> menuowners;
  std::function<void(int steps)> onwheel;  // the wheel turned over the canvas
  std::function<void()> onrangedrawn;      // an export rectangle was drawn

 private:
  void drawanimation(MAS::Bitmap& canvas);
  void drawsinglebitmap(MAS::Bitmap& canvas);
  void drawexportrange(bool left);
  void pan(bool right);
  // Whether a right press now would be a menu's, or open one.
  bool opensmenu() const;
  void dragselected(bool left);
  // The selected object's pivot goes to the picture's point under the
  // pointer; the picture stays where it is in every frame.
  void dragpivot(bool left);
  void pickcolor(bool middle);
  // Hands the chosen paint tool the left button; `start` is a press that
  // began inside the canvas.
  void worktool(bool left, bool start);
  PaintTool& chosentool();

  // The pointer's conversions to the frame's and the picture's pixels.
  MAS::Point framepoint() const;
  MAS::Point picturepoint(int w, int h) const;

  PenTool pen_;
  LineTool line_;
  RectangleTool rectangle_;
  EllipseTool ellipse_;
  FillTool fill_;
  SelectTool select_;
  PaintTool* worked_ = nullptr;  // the tool the last tick worked
  bool held_ = false;            // the left button was down at the last tick in single-bitmap mode
  bool pivotdrag_ = false;       // the left press began with Ctrl held: it drags the pivot

  FrameComposer composer_;
  MAS::Bitmap comp_;  // the composition's part that the zoom shows, kept between draws
};
