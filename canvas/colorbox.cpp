#include "canvas/colorbox.h"

#include "canvas/paint.h"

void colorbox::Draw(MAS::Bitmap& canvas) {
  shown_ = color;
  canvas.Clear(color);
}

void colorbox::MsgTick() {
  MAS::Widget::MsgTick();
  if (color != shown_) Redraw();
}
