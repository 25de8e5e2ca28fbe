// A ring one pixel wide just outside another widget, drawn in the skin's
// focus colour while that widget has the keyboard focus and not at all
// otherwise. Buttons, lists and boxes ring themselves inside their border;
// a widget every pixel of which shows content of its own (a picture, a
// drawing canvas) has no border to spare, so its ring lies around it. The
// ring is added to the dialog before that widget, which covers all of it
// but the ring itself.
#pragma once

#include "kit/widget.h"

namespace MAS {

class FocusRing : public Widget {
 public:
  // Takes its place around `target`, which must be placed already and
  // outlive the ring.
  void Surround(const Widget& target);
  void MsgTick() override;
  void Draw(Bitmap& canvas) override;

 private:
  // Repaints the ring's four sides and whatever lies under them, so that
  // the background shows again where a ring went.
  void RepaintSides();

  const Widget* target_ = nullptr;
  bool shown_ = false;  // whether the ring shows, as of the last tick
};

}  // namespace MAS
