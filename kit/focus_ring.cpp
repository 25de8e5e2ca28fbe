#include "kit/focus_ring.h"

#include "kit/dialog.h"
#include "kit/skin.h"

namespace MAS {

void FocusRing::Surround(const Widget& target) {
  target_ = &target;
  Shape(target.x() - 1, target.y() - 1, target.w() + 2, target.h() + 2);
}

// The focus moves with clicks, Tab and popups covering the dialog; the ring
// follows at the next tick, whatever moved it.
void FocusRing::MsgTick() {
  Widget::MsgTick();
  const bool focused = target_ && target_->HasFocus();
  if (focused == shown_) return;
  shown_ = focused;
  RepaintSides();
}

// Draws what the sides were last repainted for. Draw also runs whenever
// the target inside is repainted, and must then leave the sides as they are.
void FocusRing::Draw(Bitmap& canvas) {
  if (shown_) canvas.Rect(0, 0, w() - 1, h() - 1, skin().select);
}

// Only the sides: the whole rectangle would repaint the target inside too.
void FocusRing::RepaintSides() {
  Dialog* dialog = GetParent();
  if (!dialog) return;
  const int left = dialog->ScreenX(*this), top = dialog->ScreenY(*this);
  dialog->Invalidate(left, top, w(), 1);
  dialog->Invalidate(left, top + h() - 1, w(), 1);
  dialog->Invalidate(left, top, 1, h());
  dialog->Invalidate(left + w() - 1, top, 1, h());
}

}  // namespace MAS
