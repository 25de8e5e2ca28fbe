/*
 * Maps a position in 0..Range() to a thumb on a bar and back, and turns the mouse and keys into
 * moves. A press fixes held_ through PartAt; until Release clears it, ticks repeat Act on that
 * part, while pointer moves drag the thumb or update press_. User moves go through MoveTo, which
 * clamps, redraws and reports, whereas Setup and SetPosition set pos_ without a report. Draw and
 * PartAt use the same length methods, so the parts are hit where they are drawn.
 */
#include "kit/scroller.h"

#include <algorithm>

#include "kit/arrow.h"
#include "kit/skin.h"

namespace MAS {

void Scroller::Setup(int x, int y, int w, int h, int key, int flags, int total, int visible, int pos) {
  total_ = std::max(0, total);
  visible_ = std::max(0, visible);
  // Range() reads total_ and visible_, so both must be set before the position is clamped.
  pos_ = std::clamp(pos, 0, Range());
  OrientedWidget::Setup(x, y, w, h, key, flags);
}

void Scroller::SetPosition(int pos) {
  pos_ = std::clamp(pos, 0, Range());
  Redraw();
}

int Scroller::Range() const { return std::max(0, total_ - visible_); }

// The cap of a quarter leaves at least half the bar for the track: 16 thick and 40 long gives
// min(16, 10) = 10, and a track of 20.
int Scroller::ArrowLength() const { return std::min(std::max(Thickness(), kMinArrow), Length() / 4); }

// Past the first test total_ is above 0, so the division is sound. Track 100, visible 10 and total
// 200 give 5, raised to kMinThumb, 12.
int Scroller::ThumbLength() const {
  if (Range() == 0) return TrackLength();
  int proportional = static_cast<int>(static_cast<long long>(TrackLength()) * visible_ / total_);
  return std::min(TrackLength(), std::max(kMinThumb, proportional));
}

int Scroller::ThumbStart() const {
  if (Range() == 0) return ArrowLength();
  int travel = TrackLength() - ThumbLength();
  return ArrowLength() + static_cast<int>(static_cast<long long>(pos_) * travel / Range());
}

// The inverse of ThumbStart, with half the travel added to round to the nearest position. Travel
// 88, range 190 and offset 44 give (8360 + 44) / 88 = 95. With no room to travel the position
// stays, so a drag changes nothing.
int Scroller::PositionAt(int thumb_start) const {
  int travel = TrackLength() - ThumbLength();
  if (travel <= 0) return pos_;
  long long offset = std::clamp(thumb_start - ArrowLength(), 0, travel);
  return static_cast<int>((offset * Range() + travel / 2) / travel);
}

// A tenth of the range at least, so that a scroller with one visible step
// of hundreds still pages usefully.
int Scroller::Page() const { return std::max({1, visible_, Range() / 10}); }

// The arrows are tested first and the thumb is what remains. With a range of 0 the thumb fills the
// track, so neither trough can be hit.
Scroller::Part Scroller::PartAt(Point p) const {
  int at = Along(p);
  if (at < ArrowLength()) return Part::BACK_ARROW;
  if (at >= Length() - ArrowLength()) return Part::FORWARD_ARROW;
  if (at < ThumbStart()) return Part::BACK_TROUGH;
  if (at >= ThumbStart() + ThumbLength()) return Part::FORWARD_TROUGH;
  return Part::THUMB;
}

void Scroller::MoveTo(int pos) {
  pos = std::clamp(pos, 0, Range());
  // An arrow held at the end of the range therefore sends no further EV_CHANGE.
  if (pos == pos_) return;
  pos_ = pos;
  Redraw();
  Notify(EV_CHANGE, pos_);
}

void Scroller::Act(Part part) {
  switch (part) {
    case Part::BACK_ARROW:
      MoveTo(pos_ - 1);
      break;
    case Part::FORWARD_ARROW:
      MoveTo(pos_ + 1);
      break;
    case Part::BACK_TROUGH:
      MoveTo(pos_ - Page());
      break;
    case Part::FORWARD_TROUGH:
      MoveTo(pos_ + Page());
      break;
    case Part::THUMB:
    case Part::NONE:
      break;
  }
}

void Scroller::MsgLPress() {
  OrientedWidget::MsgLPress();
  Point p = MousePos();
  held_ = PartAt(p);
  press_.Begin(true);
  if (held_ == Part::THUMB) {
    // Keeping the pointer's offset within the thumb stops the thumb from jumping to the pointer
    // when a drag begins.
    grab_ = Along(p) - ThumbStart();
  } else {
    // The first step comes with the press itself; later ones come from MsgTick.
    repeat_.Start();
    Act(held_);
  }
  Redraw();
}

void Scroller::MsgMousemove(Point p) {
  OrientedWidget::MsgMousemove(p);
  if (held_ == Part::THUMB) {
    MoveTo(PositionAt(Along(p) - grab_));
  } else if (held_ != Part::NONE) {
    bool was_down = press_.Down();
    press_.Track(PartAt(p) == held_);
    if (press_.Down() != was_down) Redraw();
  }
}

void Scroller::MsgLRelease() {
  OrientedWidget::MsgLRelease();
  Release();
}

void Scroller::MsgLostcapture() {
  OrientedWidget::MsgLostcapture();
  Release();
}

// Both a button release and a lost capture end here, and a second call finds nothing left to undo.
void Scroller::Release() {
  held_ = Part::NONE;
  press_.Cancel();
  repeat_.Stop();
  Redraw();
}

void Scroller::MsgTick() {
  OrientedWidget::MsgTick();
  if (held_ == Part::NONE) return;
  // A held trough stops once the thumb has reached the pointer.
  if (repeat_.Tick() && PartAt(MousePos()) == held_) Act(held_);
}

// The keys handled here return true even when the position is already at its end.
bool Scroller::MsgChar(Key key) {
  switch (key.scancode) {
    case KEY_LEFT:
    case KEY_UP: MoveTo(pos_ - 1); return true;
    case KEY_RIGHT:
    case KEY_DOWN: MoveTo(pos_ + 1); return true;
    case KEY_PGUP: MoveTo(pos_ - Page()); return true;
    case KEY_PGDN: MoveTo(pos_ + Page()); return true;
    case KEY_HOME: MoveTo(0); return true;
    case KEY_END: MoveTo(Range()); return true;
  }
  return false;
}

void Scroller::MsgWheel(int steps) {
  OrientedWidget::MsgWheel(steps);
  MoveTo(pos_ - steps);
}

void Scroller::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  bool enabled = !Disabled();
  bool horizontal = Horizontal();
  int arrow = ArrowLength();
  // Rectangles along the bar, turned to the widget's orientation.
  auto fill = [&](int from, int length, Color c) {
    if (horizontal)
      canvas.Rectfill(from, 0, from + length - 1, h() - 1, c);
    else
      canvas.Rectfill(0, from, w() - 1, from + length - 1, c);
  };
  auto frame = [&](int from, int length, Color c) {
    if (horizontal)
      canvas.Rect(from, 0, from + length - 1, h() - 1, c);
    else
      canvas.Rect(0, from, w() - 1, from + length - 1, c);
  };
  auto arrow_button = [&](int from, Arrow direction, Part part) {
    bool pushed = held_ == part && press_.Down();
    if (horizontal)
      DrawArrowButton(canvas, from, 0, arrow, h(), direction, pushed, enabled, s);
    else
      DrawArrowButton(canvas, 0, from, w(), arrow, direction, pushed, enabled, s);
  };

  fill(arrow, TrackLength(), enabled ? s.field : s.face);
  frame(0, Length(), s.shadow);
  arrow_button(0, horizontal ? Arrow::LEFT : Arrow::UP, Part::BACK_ARROW);
  arrow_button(Length() - arrow, horizontal ? Arrow::RIGHT : Arrow::DOWN, Part::FORWARD_ARROW);
  // A disabled scroller shows its trough and arrows but no thumb.
  if (!enabled) return;
  fill(ThumbStart(), ThumbLength(), held_ == Part::THUMB ? s.select : s.face);
  frame(ThumbStart(), ThumbLength(), held_ == Part::THUMB || HasFocus() ? s.select : s.shadow);
}

}  // namespace MAS
