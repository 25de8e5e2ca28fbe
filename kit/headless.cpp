/*
 * Runs the kit without a display, on input from a Script. The Script methods append steps to a
 * queue; NextTick takes one step a tick, turns it into Input, and throws ScriptExhausted when none
 * is left. Mouse position, buttons, wheel and held shifts last in input_ from tick to tick, while
 * keys and the close request last for one. Present keeps a copy of the composed picture in shown_.
 */
#include "kit/headless.h"

#include <algorithm>
#include <cerrno>

#include "kit/pictures/utf8.h"
#include "kit/window_scale.h"

namespace MAS {

Script& Script::Move(int x, int y) {
  steps_.push_back({Step::MOVE, x, y});
  return *this;
}

Script& Script::Press(int button) {
  steps_.push_back({Step::PRESS, button});
  return *this;
}

Script& Script::Release(int button) {
  steps_.push_back({Step::RELEASE, button});
  return *this;
}

Script& Script::Click(int x, int y, int button) { return Move(x, y).Press(button).Release(button); }

Script& Script::Drag(int x1, int y1, int x2, int y2, int steps) {
  Move(x1, y1).Press(1);
  // Multiplying before dividing makes the last move land on the end point: from 0 to 10 in 4 steps
  // gives 2, 5, 7, 10.
  for (int i = 1; i <= steps; ++i) Move(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps);
  return Release(1);
}

Script& Script::Wheel(int steps) {
  steps_.push_back({Step::WHEEL, steps});
  return *this;
}

Script& Script::Key(int scancode, char32_t character, int shifts) {
  steps_.push_back({Step::KEY, scancode, static_cast<int>(character), shifts});
  return *this;
}

Script& Script::Type(const std::string& text) {
  for (size_t pos = 0, length; pos < text.size(); pos += length) {
    char32_t ch = DecodeUtf8(text, pos, &length);
    int scancode = 0;
    if (ch >= 'a' && ch <= 'z') scancode = KEY_A + (ch - 'a');
    else if (ch >= 'A' && ch <= 'Z') scancode = KEY_A + (ch - 'A');
    else if (ch >= '0' && ch <= '9') scancode = KEY_0 + (ch - '0');
    else if (ch == ' ') scancode = KEY_SPACE;
    // Characters outside the cases above go with scancode 0 and are known by their character
    // alone.
    Key(scancode, ch, (ch >= 'A' && ch <= 'Z') ? KB_SHIFT_FLAG : 0);
  }
  return *this;
}

// Takes a lower-case letter; EditBox::UseClipboard compares with ControlCharacter too, so
// Ctrl('c') matches its copy key.
Script& Script::Ctrl(char letter) { return Key(KEY_A + (letter - 'a'), ControlCharacter(letter), KB_CTRL_FLAG); }

Script& Script::Hold(int shifts) {
  steps_.push_back({Step::HOLD, shifts});
  return *this;
}

Script& Script::Wait(int ticks) {
  steps_.push_back({Step::WAIT, ticks});
  return *this;
}

Script& Script::Call(std::function<void()> fn) {
  Step s{Step::CALL};
  s.fn = std::move(fn);
  steps_.push_back(std::move(s));
  return *this;
}

Script& Script::CloseWindow() {
  steps_.push_back({Step::CLOSE});
  return *this;
}

Error HeadlessDriver::InstallSystem() {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return Error::ALLEGRO;
  return Error::NONE;
}

Error HeadlessDriver::OpenScreen(const Settings& settings) {
  set_color_depth(32);
  // The size must be set before SetScale, which may fit it to the desktop.
  w_ = settings.screen_width;
  h_ = settings.screen_height;
  logic_fps_ = settings.logic_fps;
  ticks_ = 0;
  return SetScale(settings.scale);
}

Error HeadlessDriver::SetScale(int scale) {
  // Asking for 4 where 3 is the largest gives 3; automatic scaling with no desktop size set gives
  // 1.
  scale_ = scale != kAutoScale ? std::min(scale, LargestScale()) : desktop_w_ > 0 ? LargestScale() : 1;
  return Error::NONE;
}

int HeadlessDriver::LargestScale() const {
  return desktop_w_ > 0 ? FittingScale(w_, h_, desktop_w_, desktop_h_) : kMaxScale;
}

void HeadlessDriver::Uninstall() {
  if (shown_) destroy_bitmap(shown_);
  shown_ = nullptr;
  allegro_exit();
}

Input HeadlessDriver::NextTick(const char* waiting_dialog) {
  input_.keys.clear();
  input_.close_requested = false;
  ++ticks_;
  if (wait_ > 0) {
    --wait_;
    return input_;
  }
  if (script_.steps_.empty()) {
    throw ScriptExhausted(std::string("the script ran out while the dialog \"") + waiting_dialog +
                          "\" was still waiting for input");
  }
  Script::Step step = std::move(script_.steps_.front());
  // Taken off the queue before it runs, since a CALL may open a dialog whose own NextTick must go
  // on with the next step.
  script_.steps_.pop_front();
  switch (step.kind) {
    case Script::Step::MOVE:
      input_.mouse_x = step.a;
      input_.mouse_y = step.b;
      break;
    case Script::Step::PRESS:
      // Button 1 is bit 0 and button 2 bit 1, so both held make 3.
      input_.mouse_b |= 1 << (step.a - 1);
      break;
    case Script::Step::RELEASE:
      input_.mouse_b &= ~(1 << (step.a - 1));
      break;
    case Script::Step::WHEEL:
      input_.mouse_z += step.a;
      break;
    case Script::Step::KEY:
      input_.keys.push_back({step.a, static_cast<char32_t>(step.b), step.c});
      break;
    case Script::Step::HOLD:
      input_.shifts = step.a;
      break;
    case Script::Step::WAIT:
      // This tick is the first of the wait: Wait(3) leaves 2 more.
      wait_ = step.a - 1;
      break;
    case Script::Step::CALL:
      if (wrap_) wrap_(step.fn);
      else step.fn();
      break;
    case Script::Step::CLOSE:
      input_.close_requested = true;
      break;
  }
  return input_;
}

// Time comes from ticks alone, not from a clock: 30 ticks at 60 a second are 500.
long long HeadlessDriver::Milliseconds() const { return ticks_ * 1000 / logic_fps_; }

void HeadlessDriver::Present(BITMAP* composed, const std::vector<Rect>&, int cursor) {
  cursor_ = cursor;
  if (!shown_ || shown_->w != composed->w || shown_->h != composed->h) {
    if (shown_) destroy_bitmap(shown_);
    shown_ = create_bitmap(composed->w, composed->h);
  }
  blit(composed, shown_, 0, 0, 0, 0, composed->w, composed->h);
}

}  // namespace MAS
