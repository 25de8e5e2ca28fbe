// The canvas: the 400 x 300 widget in the middle of the main window. In
// animation mode it shows the current frame with every object placed; in
// single-bitmap mode the selected picture with the paint layer and the pink
// mask over it. Both are magnified by the zoom about the centre and moved
// by the pan. It takes the mouse by polling it at every tick: the right
// button pans, the left one drags the selected object, draws the export
// rectangle or paints, the middle one picks the paint colour.
#pragma once

#include <cstddef>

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

  // The bytes the canvas keeps between redraws to draw the next one fast.
  std::size_t keptbytes() const;

  bool inside = false;  // the current left press began inside the canvas

 private:
  void drawanimation(MAS::Bitmap& canvas);
  void drawsinglebitmap(MAS::Bitmap& canvas);

  void drawexportrange(bool left);
  void pan(bool right);
  void dragselected(bool left);
  void pickcolor(bool middle);
  void pen(bool left);

  // The pointer in the canvas's own pixels, and the conversions from them.
  MAS::Point pointer() const;
  bool pointerinside() const;
  MAS::Point framepoint() const;
  MAS::Point picturepoint(int w, int h) const;

  FrameComposer composer_;
  MAS::Bitmap comp_;  // the composition's part that the zoom shows, kept between draws
};
