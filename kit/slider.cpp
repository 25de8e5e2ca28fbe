/*
 * Keeps a position between min_ and max_, moves it by pointer, keys and wheel, and paints it as a
 * handle on a groove. User input ends in MoveTo, which clamps the position and reports it when it
 * really changed, while Setup and SetPosition write pos_ themselves and report nothing.
 * HandleStart turns the position into pixels and PositionAt turns pixels back into a whole step.
 * MsgLPress sets grab_ and dragging_ for the moves that follow, until a release or a lost capture
 * ends the drag.
 */
#include "kit/slider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kit/skin.h"

namespace MAS {

void Slider::Setup(int x, int y, int w, int h, int key, int flags, double min, double max, double pos) {
  // std::clamp needs its lower bound first, so a range given as 10 to 0 is turned into 0 to 10.
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  pos_ = std::clamp(pos, min_, max_);
  OrientedWidget::Setup(x, y, w, h, key, flags);
}

void Slider::SetPosition(double pos) {
  pos_ = std::clamp(pos, min_, max_);
  Redraw();
}

// Four fifths of the thickness, at least 6, but never over half the track: 20 thick and 100 long
// gives 16, 20 thick and 20 long gives 10.
int Slider::HandleLength() const { return std::min(std::max(Thickness() * 4 / 5, 6), std::max(1, Length() / 2)); }

int Slider::HandleStart() const {
  // A range of a single value would divide by zero; its handle rests at the minimum.
  double fraction = max_ > min_ ? (pos_ - min_) / (max_ - min_) : 0;
  int offset = static_cast<int>(std::lround(fraction * Travel()));
  return Horizontal() ? offset : Travel() - offset;
}

double Slider::PositionAt(int handle_start) const {
  // A track with no room to move says nothing about the position, so the present one stays.
  if (Travel() <= 0) return pos_;
  double fraction = static_cast<double>(std::clamp(handle_start, 0, Travel())) / Travel();
  if (!Horizontal()) fraction = 1 - fraction;
  // With a range of 0 to 10 and a travel of 84, a handle at 25 gives 2.98, rounded to 3. In a
  // range of 0 to 10.5 the far end rounds to 11, which the clamp brings back to 10.5.
  double steps = std::round(fraction * (max_ - min_) / kStep);
  return std::clamp(min_ + steps * kStep, min_, max_);
}

void Slider::MoveTo(double pos) {
  pos = std::clamp(pos, min_, max_);
  if (pos == pos_) return;
  pos_ = pos;
  Redraw();
  Notify(EV_CHANGE, EventValue(pos_));
}

void Slider::MsgLPress() {
  OrientedWidget::MsgLPress();
  int at = Along(MousePos());
  int start = HandleStart();
  bool on_handle = at >= start && at < start + HandleLength();
  // Off the handle, the grab point is its middle, so the handle centres on the pointer as far as
  // the ends allow.
  grab_ = on_handle ? at - start : HandleLength() / 2;
  dragging_ = true;
  Redraw();
  MoveTo(PositionAt(at - grab_));
}

void Slider::MsgLRelease() {
  OrientedWidget::MsgLRelease();
  StopDragging();
}

void Slider::MsgLostcapture() {
  OrientedWidget::MsgLostcapture();
  StopDragging();
}

void Slider::StopDragging() {
  dragging_ = false;
  Redraw();
}

void Slider::MsgMousemove(Point p) {
  OrientedWidget::MsgMousemove(p);
  if (dragging_) MoveTo(PositionAt(Along(p) - grab_));
}

bool Slider::MsgChar(Key key) {
  // A range of 0 to 100 pages by 10; one of 0 to 4 would round to 0, so a page is at least one
  // step.
  const double page = std::max(kStep, std::round((max_ - min_) / 10));
  switch (key.scancode) {
    case KEY_RIGHT:
    case KEY_UP: MoveTo(pos_ + kStep); return true;
    case KEY_LEFT:
    case KEY_DOWN: MoveTo(pos_ - kStep); return true;
    case KEY_PGUP: MoveTo(pos_ + page); return true;
    case KEY_PGDN: MoveTo(pos_ - page); return true;
    case KEY_HOME: MoveTo(min_); return true;
    case KEY_END: MoveTo(max_); return true;
  }
  return false;
}

void Slider::MsgWheel(int steps) {
  OrientedWidget::MsgWheel(steps);
  MoveTo(pos_ + steps * kStep);
}

void Slider::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  bool enabled = !Disabled();
  // A groove half as thick as the widget, filled from the minimum to the
  // handle, under a handle as thick as the widget.
  int groove = std::max(4, Thickness() / 2);
  int g1 = (Thickness() - groove) / 2, g2 = g1 + groove - 1;
  int h1 = HandleStart(), h2 = h1 + HandleLength() - 1;
  Color fill = enabled ? s.select : s.shadow;
  if (Horizontal()) {
    canvas.Rectfill(0, g1, w() - 1, g2, s.field);
    if (h1 > 0) canvas.Rectfill(0, g1, h1, g2, fill);
    canvas.Rect(0, g1, w() - 1, g2, s.shadow);
  } else {
    canvas.Rectfill(g1, 0, g2, h() - 1, s.field);
    // The minimum is at the bottom here, so the fill runs from the handle's lower edge down.
    if (h2 < h() - 1) canvas.Rectfill(g1, h2, g2, h() - 1, fill);
    canvas.Rect(g1, 0, g2, h() - 1, s.shadow);
  }
  int x1 = Horizontal() ? h1 : 0, x2 = Horizontal() ? h2 : w() - 1;
  int y1 = Horizontal() ? 0 : h1, y2 = Horizontal() ? h() - 1 : h2;
  canvas.Rectfill(x1, y1, x2, y2, dragging_ ? s.light : s.face);
  canvas.Rect(x1, y1, x2, y2, enabled ? (dragging_ || HasFocus() ? s.select : s.shadow) : s.text_disabled);
  // With the focus the handle is ringed twice, as a focused button is.
  if (enabled && HasFocus()) canvas.Rect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, s.select);
}

}  // namespace MAS
