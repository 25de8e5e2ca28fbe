/*
 * Keeps a control's rectangle, flags and text, and links it to its dialog through parent_. Changes
 * of look set a dirty mark by Redraw, while moving or hiding also has the dialog repaint the area
 * left behind. Hide and Disable make the dialog forget the widget, and Notify passes events up,
 * doing nothing without a parent.
 */
#include "kit/widget.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "kit/dialog.h"
#include "kit/loop.h"
#include "kit/skin.h"

namespace MAS {

Widget::~Widget() {
  // Leaves without a word: the dialog may be half destroyed itself, as when
  // a dialog's member widgets go before the dialog does.
  if (Dialog* parent = parent_) {
    // Cleared first, so that nothing Remove calls on this widget can Notify the dialog.
    parent_ = nullptr;
    parent->Remove(*this);
  }
}

void Widget::Setup(int x, int y, int w, int h, int key, int flags) {
  key_ = key;
  flags_ = flags;
  Shape(x, y, w, h);
}

void Widget::Shape(int x, int y, int w, int h) {
  // Must come before the new numbers are stored, as it marks the old rectangle for repainting.
  if (parent_ && !Hidden()) parent_->Invalidate(parent_->ScreenX(*this), parent_->ScreenY(*this), w_, h_);
  x_ = x;
  y_ = y;
  w_ = w;
  h_ = h;
  UpdateSize();
  Redraw();
}

void Widget::Place(int x, int y) { Shape(x, y, w_, h_); }
void Widget::Resize(int w, int h) { Shape(x_, y_, w, h); }

bool Widget::Contains(Point p) const {
  return p.x >= x_ && p.x < x_ + w_ && p.y >= y_ && p.y < y_ + h_;
}

void Widget::SetFlag(int flag) {
  if ((flags_ & flag) == flag) return;
  flags_ |= flag;
  Redraw();
}

void Widget::ClearFlag(int flag) {
  // Goes on if one of the bits is set, whereas SetFlag goes on if one is missing: with just
  // D_SELECTED set, a mask of 3 passes both tests.
  if ((flags_ & flag) == 0) return;
  flags_ &= ~flag;
  Redraw();
}

void Widget::Hide() {
  if (Hidden()) return;
  SetFlag(D_HIDDEN);
  if (parent_) {
    parent_->Invalidate(parent_->ScreenX(*this), parent_->ScreenY(*this), w_, h_);
    parent_->Forget(*this);
  }
}

void Widget::Unhide() { ClearFlag(D_HIDDEN); }

void Widget::Enable() { ClearFlag(D_DISABLED); }

void Widget::Disable() {
  if (Disabled()) return;
  SetFlag(D_DISABLED);
  if (parent_) parent_->Forget(*this);
}

void Widget::Select() { SetFlag(D_SELECTED); }
void Widget::Deselect() { ClearFlag(D_SELECTED); }

void Widget::SetText(const char* text) {
  text_ = text ? text : "";
  Redraw();
}

void Widget::SetCursor(int cursor) { Loop::SetCursor(cursor); }

const Skin& Widget::skin() const { return TheSkin(); }

Point Widget::MousePos() const {
  if (parent_) {
    Point p = parent_->GetMousePos();
    return {p.x - x_, p.y - y_};
  }
  return {Loop::PointerX() - x_, Loop::PointerY() - y_};
}

bool Widget::HasFocus() const { return HasFlag(D_GOTFOCUS) && !(parent_ && parent_->Covered()); }

void Widget::Draw(Bitmap&) {}

void Widget::MsgGotmouse() {
  // Set without SetFlag, so the pointer's coming and going causes no repaint by itself.
  flags_ |= D_GOTMOUSE;
  Notify(EV_GOTMOUSE);
}

void Widget::MsgLostmouse() {
  flags_ &= ~D_GOTMOUSE;
  Notify(EV_LOSTMOUSE);
}

void Widget::MsgGotfocus() {
  SetFlag(D_GOTFOCUS);
  Notify(EV_GOTFOCUS);
}

void Widget::MsgLostfocus() {
  ClearFlag(D_GOTFOCUS);
  Notify(EV_LOSTFOCUS);
}

int Widget::EventValue(double value) {
  // std::clamp hands a NaN back unchanged, and casting it would be undefined. Other values are
  // cut: -2.9 gives -2, and 1e12 gives INT_MAX.
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

void Widget::Notify(int msg, int value, int extra) {
  if (parent_) parent_->HandleEvent(*this, msg, value, extra);
}

}  // namespace MAS
