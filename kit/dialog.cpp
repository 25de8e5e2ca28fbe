#include "kit/dialog.h"

#include <allegro.h>

#include <algorithm>

#include "kit/loop.h"

namespace MAS {

Dialog::~Dialog() {
  if (running_) Loop::Abandon(*this);
  for (Widget* w : children_) w->SetParent(nullptr);
}

void Dialog::Add(Widget& widget) {
  if (widget.GetParent()) widget.GetParent()->Remove(widget);
  children_.push_back(&widget);
  widget.SetParent(this);
  widget.Redraw();
  if (running_) widget.MsgStart();
}

void Dialog::Remove(Widget& widget) {
  if (!Has(&widget)) return;
  Forget(widget);
  // Looked up again: the handlers of the lost focus and mouse may have
  // removed or destroyed the widget already.
  auto it = std::find(children_.begin(), children_.end(), &widget);
  if (it == children_.end()) return;
  if (default_ == &widget) default_ = nullptr;
  if (!widget.Hidden()) Invalidate(ScreenX(widget), ScreenY(widget), widget.w(), widget.h());
  children_.erase(it);
  widget.SetParent(nullptr);
}

bool Dialog::Has(const Widget* widget) const {
  return std::find(children_.begin(), children_.end(), widget) != children_.end();
}

void Dialog::Forget(Widget& widget) {
  if (focus_ == &widget) {
    focus_ = nullptr;
    widget.MsgLostfocus();
  }
  if (hover_ == &widget) {
    hover_ = nullptr;
    widget.MsgLostmouse();
  }
  if (capture_ == &widget) CancelCapture();
}

int Dialog::Execute() {
  result_ = 0;
  if (!Loop::Run(*this)) return 0;
  return result_;
}

void Dialog::BeforePopup(int&, int&) {}

int Dialog::Popup(Dialog* parent, int x, int y) {
  (void)parent;  // the popup lies over whatever runs; the parent keeps ticking
  BeforePopup(x, y);
  Place(x == KEEP ? this->x() : x, y == KEEP ? this->y() : y);
  result_ = 0;
  if (!Loop::Run(*this)) return 0;
  // Popups are often kept and shown again: the next time starts from the
  // first focusable widget, unless the program chooses one before.
  DropFocus();
  return result_;
}

void Dialog::CancelCapture() {
  Widget* captured = capture_;
  capture_ = nullptr;
  if (captured) captured->MsgLostcapture();
}

void Dialog::DropFocus() {
  if (focus_) focus_->ClearFlag(D_GOTFOCUS);
  focus_ = nullptr;
}

bool Dialog::Covered() const {
  const std::vector<Dialog*>& stack = Loop::Stack();
  auto it = std::find(stack.begin(), stack.end(), this);
  return it != stack.end() && it + 1 != stack.end();
}

void Dialog::Close() {
  if (!running_ || closing_) return;
  if (MsgClose()) closing_ = true;
}

void Dialog::HandleEvent(Widget& widget, int msg, int, int) {
  if (msg == EV_ACTIVATE && widget.HasFlag(D_EXIT)) Close();
}

int Dialog::ScreenX() const {
  int sx = x() + ClientLeft();
  if (GetParent()) sx += GetParent()->ScreenX();
  return sx;
}

int Dialog::ScreenY() const {
  int sy = y() + ClientTop();
  if (GetParent()) sy += GetParent()->ScreenY();
  return sy;
}

void Dialog::SetFocus(Widget* widget) {
  if (widget == focus_) return;
  Widget* old = focus_;
  focus_ = widget;
  if (old) old->MsgLostfocus();
  if (focus_ == widget && widget) widget->MsgGotfocus();
}

void Dialog::RedrawAll() { redraw_all_ = true; }

void Dialog::Invalidate(int sx, int sy, int w, int h) { Loop::Invalidate(sx, sy, w, h); }

Widget* Dialog::WidgetAt(Point p) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Widget* w = *it;
    if (!w->Hidden() && w->Contains(p)) return w;
  }
  return nullptr;
}

void Dialog::UpdateMouse(int screen_x, int screen_y, int buttons) {
  pointer_ = {screen_x, screen_y};
  mouse_.x = screen_x - ScreenX();
  mouse_.y = screen_y - ScreenY();
  mouse_.b = buttons;
}

void Dialog::DispatchMouse(int screen_x, int screen_y, int buttons, int wheel) {
  // Compared on the screen: a dialog that moves with the pointer (a window
  // dragged by its title) changes its client origin between two ticks.
  bool moved = screen_x != pointer_.x || screen_y != pointer_.y;
  UpdateMouse(screen_x, screen_y, buttons);
  Point p{mouse_.x, mouse_.y};
  bool over_self = screen_x >= OuterScreenX() && screen_x < OuterScreenX() + w() && screen_y >= OuterScreenY() &&
                   screen_y < OuterScreenY() + h();

  // While a press is held the pointer belongs to what it pressed: nothing
  // else lights up under a dragged slider.
  if (!capture_) UpdateHover(p);

  // From here on any message may run a handler that hides, removes or
  // destroys widgets, even the one it went to; Forget keeps hover_ and
  // capture_ up to date, so each message goes by them, never by a pointer
  // taken before.
  // The wheel comes before the buttons, whose handlers tend to change more.
  if (wheel && hover_) hover_->MsgWheel(wheel);

  // The press target: a child, or the dialog itself over its own frame.
  auto target = [&]() -> Widget* {
    if (capture_) return capture_;
    if (hover_) return hover_;
    return over_self ? this : nullptr;
  };
  if (moved) {
    if (Widget* t = target()) t->MsgMousemove(t->MousePos());
  }

  int pressed = buttons & ~last_buttons_;
  int released = last_buttons_ & ~buttons;
  last_buttons_ = buttons;

  if (pressed && !capture_) {
    if (Widget* t = target()) {
      capture_ = t;
      // A press elsewhere ends typing in a field, as on any desktop.
      if (t != this) SetFocus(t->MsgWantfocus() ? t : nullptr);
    }
  }
  if (Widget* t = capture_) {
    auto still_captured = [&] { return capture_ == t; };
    if ((pressed & 1) && still_captured()) t->MsgLPress();
    if ((pressed & 2) && still_captured()) t->MsgRPress();
    if ((pressed & 4) && still_captured()) t->MsgMPress();
    if ((released & 1) && still_captured()) t->MsgLRelease();
    if ((released & 2) && still_captured()) t->MsgRRelease();
    if ((released & 4) && still_captured()) t->MsgMRelease();
    if (buttons == 0 && still_captured()) {
      capture_ = nullptr;
      UpdateHover(GetMousePos());
    }
  }
}

void Dialog::UpdateHover(Point p) {
  Widget* under = WidgetAt(p);
  if (under && under->Disabled()) under = nullptr;
  if (under == hover_) return;
  Widget* old = hover_;
  hover_ = under;
  if (old) old->MsgLostmouse();
  if (hover_ == under && under) under->MsgGotmouse();
}

void Dialog::LeaveHover() {
  Widget* old = hover_;
  hover_ = nullptr;
  if (old) old->MsgLostmouse();
}

void Dialog::MoveFocus(int direction) {
  std::vector<Widget*> order;
  for (Widget* w : children_)
    if (!w->Hidden() && !w->Disabled() && w->MsgWantfocus()) order.push_back(w);
  if (order.empty()) return;
  auto it = std::find(order.begin(), order.end(), focus_);
  int n = static_cast<int>(order.size());
  int i = it == order.end() ? (direction > 0 ? -1 : 0) : static_cast<int>(it - order.begin());
  SetFocus(order[((i + direction) % n + n) % n]);
}

void Dialog::DispatchKey(Key key) {
  if (key.scancode == KEY_TAB) {
    MoveFocus((key.shifts & KB_SHIFT_FLAG) ? -1 : 1);
    return;
  }
  for (Widget* w : std::vector<Widget*>(children_))
    if (Has(w) && !w->Hidden() && !w->Disabled() && w->MsgShortcut(key)) return;
  if (MsgShortcut(key)) return;
  if (focus_ && !focus_->Disabled() && !focus_->Hidden() && focus_->MsgChar(key)) return;
  MsgKey(key);
}

bool Dialog::MsgKey(Key key) {
  bool popup = Loop::Stack().size() > 1 && Loop::Stack().front() != this;
  if (!popup) return false;
  if (key.scancode == KEY_ESC) {
    Close();
    return true;
  }
  if ((key.scancode == KEY_ENTER || key.scancode == KEY_ENTER_PAD) && default_ && !default_->Disabled() &&
      !default_->Hidden()) {
    HandleEvent(*default_, EV_ACTIVATE);
    return true;
  }
  return false;
}

}  // namespace MAS
