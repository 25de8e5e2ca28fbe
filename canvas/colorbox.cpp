/*
 * Remembers the colour at each draw, and each tick asks for a redraw once the session's differs.
 */
#include "canvas/colorbox.h"

#include "canvas/paint.h"

void colorbox::Draw(MAS::Bitmap& canvas) {
  shown_ = session.paint.color;
  canvas.Clear(session.paint.color);
}

void colorbox::MsgTick() {
  MAS::Widget::MsgTick();
  if (session.paint.color != shown_) Redraw();
}
