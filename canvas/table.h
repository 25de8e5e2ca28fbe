// The canvas: the 400 x 300 widget in the middle of the main window. In
// animation mode it shows the current frame with every object placed; in
// single-bitmap mode the selected picture with the paint layer and the pink
// mask over it. Both are magnified by the zoom about the centre and moved
// by the pan. It takes the mouse by polling it at every tick: the right
// button pans, the left one drags the selected object, draws the export
// rectangle or works the chosen paint tool, the middle one picks the paint
// colour. The wheel zooms about the pointer. A click gives it the keyboard
// focus, for the editor's arrow keys (commands/keys.h).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>

#include "canvas/selection.h"
#include "canvas/shapes.h"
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
  Selection selection;  // the Select tool's marked area and floating piece

  // Set by the window that holds the canvas.
  const MAS::Widget* menus = nullptr;  // the menu bar: a click while a menu is open is the menu's
  std::function<void(int steps)> onwheel;  // the wheel turned over the canvas
  std::function<void()> onrangedrawn;      // an export rectangle was drawn

 private:
  void drawanimation(MAS::Bitmap& canvas);
  void drawsinglebitmap(MAS::Bitmap& canvas);
  // What the tools show over the picture at (x, y) of `comp`: a shape
  // being dragged, under the pink mask in paint or over it in the
  // background colour as the release would draw it, and the floating piece.
  void drawshapedrag(MAS::Bitmap& comp, int x, int y, bool overmask, int background);
  void drawpiece(MAS::Bitmap& comp, int x, int y);
  // The dashed outline around the marked area or the floating piece, on the
  // zoomed canvas, for the picture's top-left pixel at (x, y) of the
  // composition.
  void drawselectionoutline(MAS::Bitmap& canvas, int x, int y);

  void drawexportrange(bool left);
  void pan(bool right);
  void dragselected(bool left);
  void pickcolor(bool middle);
  void pen(bool left);
  // The paint tools other than the Pen; `start` is a left press that began
  // inside the canvas.
  void usetool(bool left, bool start);
  void shapetool(bool left, bool start);
  void filltool(bool start);
  void selecttool(bool left, bool start);

  // The pointer's conversions to the frame's and the picture's pixels.
  MAS::Point framepoint() const;
  MAS::Point picturepoint(int w, int h) const;

  std::optional<::Shape> shape_;  // a shape tool's drag in progress
  enum class SelectDrag { NONE, MARKING, MOVING } selectdrag_ = SelectDrag::NONE;
  MAS::Point anchor_;  // where the marking began, or the grabbed pixel of the piece

  FrameComposer composer_;
  MAS::Bitmap comp_;  // the composition's part that the zoom shows, kept between draws
};
