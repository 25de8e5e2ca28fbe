/*
 * Holds a position that can be typed, stepped or set by the program, and shows it as text through
 * editor_. Typing alters just the text; Commit parses it, rounds and clamps it into pos_, and puts
 * the formatted position back. Step commits first, then moves by step_, and serves the arrows, the
 * Up and Down keys and the wheel. During a press held_ names the part that took it, while press_
 * tracks the pushed look and repeat_ times further steps; Release clears all three.
 */
#include "kit/spin_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "kit/arrow.h"
#include "kit/pictures/utf8.h"
#include "kit/skin.h"

namespace MAS {

namespace {

bool NumberCharacter(char32_t c) { return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// The number the whole text spells, surrounding blanks allowed.
bool ParseNumber(const char* text, double* number) {
  // strtod leaves end at the first character it did not use: at the start when there is no number,
  // and at the "a" in "12abc", which is refused too.
  char* end = nullptr;
  double value = std::strtod(text, &end);
  if (end == text) return false;
  while (*end == ' ') ++end;
  // strtod also reads "nan", and turns an overflow such as 1e999 into infinity. Neither may reach
  // the position, since std::clamp would pass a NaN through.
  if (*end != '\0' || !std::isfinite(value)) return false;
  *number = value;
  return true;
}

}  // namespace

void SpinBox::Setup(int x, int y, int w, int h, int key, int flags, double min, double max, double pos,
                    double step) {
  if (max < min) std::swap(min, max);
  min_ = min;
  max_ = max;
  // Settled before the range's ends are formatted below, because Formatted takes its number of
  // decimals from the step.
  step_ = step > 0 ? step : 1;
  pos_ = std::clamp(pos, min_, max_);
  // Room to type any position of the range, and never less than kMaxDigits.
  editor_.SetMaxLength(std::max({kMaxDigits, static_cast<int>(Formatted(min_).size()),
                                 static_cast<int>(Formatted(max_).size())}));
  // The size must be set before ShowPosition, which scrolls the text within ViewWidth.
  Widget::Setup(x, y, w, h, key, flags);
  ShowPosition();
}

void SpinBox::SetPosition(double pos) {
  pos_ = std::clamp(pos, min_, max_);
  ShowPosition();
}

void SpinBox::SetText(const char* text) {
  double number;
  if (text && ParseNumber(text, &number)) pos_ = std::clamp(number, min_, max_);
  ShowPosition();
}

// Three quarters of the height, at least 12 and at most a third of the width: 90 by 20 gives 15.
// In a box 30 wide the third is 10, so the upper bound is raised to 12 to keep the clamp's bounds
// in order.
int SpinBox::ArrowWidth() const { return std::clamp(h() * 3 / 4, 12, std::max(12, w() / 3)); }

// Points outside the box are sorted as well: during a hold, a pointer above the up arrow still
// counts as on it.
SpinBox::Part SpinBox::PartAt(Point p) const {
  if (p.x < FieldWidth()) return Part::FIELD;
  return p.y < h() / 2 ? Part::UP : Part::DOWN;
}

int SpinBox::Decimals() const {
  for (int decimals = 0; decimals < 6; ++decimals) {
    // Looks for the first power of ten that makes the step whole: 0.25 gives 2.5, then 25, so two
    // decimals. The tolerance is there because steps such as 0.1 have no exact binary form.
    double scaled = step_ * std::pow(10.0, decimals);
    if (std::fabs(scaled - std::round(scaled)) < 1e-9) return decimals;
  }
  return 6;
}

std::string SpinBox::Formatted(double value) const {
  // The first call just measures. The length leaves out the closing zero, which the second call
  // writes over the string's own terminator, hence the size plus one.
  int length = std::snprintf(nullptr, 0, "%.*f", Decimals(), value);
  std::string digits(static_cast<size_t>(length), '\0');
  std::snprintf(digits.data(), digits.size() + 1, "%.*f", Decimals(), value);
  return digits;
}

void SpinBox::ShowPosition() {
  editor_.Reset(Formatted(pos_).c_str());
  editor_.ScrollToCaret(ViewWidth(), skin().font);
  Redraw();
}

void SpinBox::Commit() {
  double typed;
  if (ParseNumber(text_.c_str(), &typed)) {
    // With a step of 0.25, a typed 2.347 becomes 234.7, then 235, then 2.35. Clamping comes after
    // the rounding so that the result cannot leave the range.
    double scale = std::pow(10.0, Decimals());
    typed = std::clamp(std::round(typed * scale) / scale, min_, max_);
    if (typed != pos_) {
      double change = typed - pos_;
      pos_ = typed;
      // The field and pos_ are both up to date before the dialog hears of the change, so its
      // handler reads the new number.
      ShowPosition();
      Notify(EV_CHANGE, EventValue(change));
      return;
    }
  }
  ShowPosition();
}

void SpinBox::Step(int direction) {
  // Steps from what was typed: 7 typed over 3, then Up with a step of 1, ends at 8 and reports
  // twice, 4 and then 1.
  Commit();
  double next = std::clamp(pos_ + direction * step_, min_, max_);
  if (next == pos_) return;
  pos_ = next;
  ShowPosition();
  Notify(EV_CHANGE, EventValue(direction * step_));
}

void SpinBox::MsgLPress() {
  Widget::MsgLPress();
  Point p = MousePos();
  held_ = PartAt(p);
  if (held_ == Part::FIELD) {
    editor_.PlaceCaret(p.x - kPadding, false, skin().font);
    editor_.Wake();
    Redraw();
    return;
  }
  press_.Begin(true);
  // Started before the first step, whose report may lead the dialog to hide or disable the box.
  // The lost capture then stops the repeat, which a later start would set going again.
  repeat_.Start();
  Step(held_ == Part::UP ? 1 : -1);
  Redraw();
}

void SpinBox::MsgMousemove(Point p) {
  Widget::MsgMousemove(p);
  if (held_ != Part::UP && held_ != Part::DOWN) return;
  bool was_down = press_.Down();
  press_.Track(PartAt(p) == held_);
  if (press_.Down() != was_down) Redraw();
}

void SpinBox::MsgLRelease() {
  Widget::MsgLRelease();
  Release();
}

void SpinBox::MsgLostcapture() {
  Widget::MsgLostcapture();
  Release();
}

void SpinBox::Release() {
  held_ = Part::NONE;
  press_.Cancel();
  repeat_.Stop();
  Redraw();
}

void SpinBox::MsgTick() {
  Widget::MsgTick();
  if (HasFocus() && editor_.Blink()) Redraw();
  if (held_ == Part::NONE) return;
  // The repeat is asked first, so it is still ticked while the pointer is off the held arrow; just
  // the step is withheld.
  if (repeat_.Tick() && PartAt(MousePos()) == held_) Step(held_ == Part::UP ? 1 : -1);
}

void SpinBox::MsgGotfocus() {
  Widget::MsgGotfocus();
  editor_.Wake();
}

void SpinBox::MsgLostfocus() {
  Widget::MsgLostfocus();
  // The base has reported EV_LOSTFOCUS by now, so an EV_CHANGE from the typed number comes after
  // it.
  Commit();
}

bool SpinBox::MsgChar(Key key) {
  switch (key.scancode) {
    case KEY_ENTER:
    case KEY_ENTER_PAD:
      // The number is taken and the key goes on, as from an edit box: in a
      // popup it presses the default button with the number applied.
      Commit();
      return false;
    case KEY_UP:
      Step(1);
      return true;
    case KEY_DOWN:
      Step(-1);
      return true;
    default:
      break;
  }
  // A letter is turned down before the editor sees it and counts as unused. Keys that type nothing
  // printable still go to the editor.
  if (IsPrintable(key.character) && !NumberCharacter(key.character)) return false;
  if (!editor_.Edit(key)) return false;
  editor_.ScrollToCaret(ViewWidth(), skin().font);
  editor_.Wake();
  Redraw();
  return true;
}

void SpinBox::MsgWheel(int steps) {
  Widget::MsgWheel(steps);
  // One step, with its report, a notch: as many as clicks on an arrow.
  for (int i = 0; i < std::abs(steps); ++i) Step(steps > 0 ? 1 : -1);
}

void SpinBox::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  bool enabled = !Disabled();
  int field = FieldWidth();
  canvas.Rectfill(0, 0, field - 1, h() - 1, enabled ? s.field : s.face);
  canvas.Rect(0, 0, field - 1, h() - 1, s.shadow);
  editor_.Draw(canvas, kPadding, 1, ViewWidth(), h() - 2, s, enabled, HasFocus());
  // The arrows share their borders with the field and with each other; the
  // focus ring goes on top.
  int half = h() / 2;
  DrawArrowButton(canvas, field - 1, 0, ArrowWidth() + 1, half, Arrow::UP, held_ == Part::UP && press_.Down(),
                  enabled, s);
  // Starts on the up arrow's last row: at a height of 21, the upper button has rows 0 to 9 and the
  // lower one rows 9 to 20.
  DrawArrowButton(canvas, field - 1, half - 1, ArrowWidth() + 1, h() - half + 1, Arrow::DOWN,
                  held_ == Part::DOWN && press_.Down(), enabled, s);
  if (HasFocus()) canvas.Rect(0, 0, field - 1, h() - 1, s.select);
}

}  // namespace MAS
