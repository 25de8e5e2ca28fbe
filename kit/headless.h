// A driver for tests: no display, no Allegro timer, keyboard or mouse (they
// fail or crash without a system driver). It composes into a 32-bit memory
// screen of the configured size and plays a script, one step per tick, so
// whole sessions with nested popups run the same way every time. Its clock
// advances by one tick's length per tick, whatever the script does, and its
// clipboard is its own: a text or a picture's PNG bytes.
#pragma once

#include <allegro.h>

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>

#include "kit/driver.h"

namespace MAS {

// Thrown when a modal loop wants another tick and the script has none.
class ScriptExhausted : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Script {
 public:
  Script& Move(int x, int y);
  Script& Press(int button = 1);    // 1 left, 2 right, 3 middle
  Script& Release(int button = 1);
  Script& Click(int x, int y, int button = 1);  // move, press, release
  Script& Drag(int x1, int y1, int x2, int y2, int steps = 4);
  Script& Wheel(int steps);
  // scancode is Allegro's KEY_*; character the code point the key types, 0
  // for keys without one.
  Script& Key(int scancode, char32_t character = 0, int shifts = 0);
  // One key per character of the UTF-8 text; letters, digits and space
  // with their own scancodes, other characters with none.
  Script& Type(const std::string& text);
  // Holds the shift keys given (KB_*_FLAG bits) from this tick on; 0
  // lets them go.
  Script& Hold(int shifts);
  Script& Wait(int ticks);
  // Runs at its tick, before the loop dispatches input; may add steps.
  Script& Call(std::function<void()> fn);
  // Ctrl with a letter ('a' to 'z'), typing its control character.
  Script& Ctrl(char letter);
  Script& CloseWindow();  // the window manager's close button

  bool Empty() const { return steps_.empty(); }
  size_t Size() const { return steps_.size(); }
  void Clear() { steps_.clear(); }

 private:
  friend class HeadlessDriver;
  struct Step {
    enum Kind { MOVE, PRESS, RELEASE, WHEEL, KEY, HOLD, WAIT, CALL, CLOSE } kind;
    int a = 0, b = 0, c = 0;
    std::function<void()> fn = nullptr;
  };
  std::deque<Step> steps_;
};

class HeadlessDriver : public Driver {
 public:
  Script& script() { return script_; }
  // The last composed screen (a 32-bit memory bitmap), null before any.
  BITMAP* Shown() const { return shown_; }
  int ShownCursor() const { return cursor_; }
  // Runs every scripted Call through `wrap`, so that a test fixture can
  // settle what the test's own code did to the program's state.
  void WrapCalls(std::function<void(const std::function<void()>&)> wrap) { wrap_ = std::move(wrap); }
  const std::string& Title() const { return title_; }

  Error InstallSystem() override;
  Error OpenScreen(const Settings& settings) override;
  void Uninstall() override;
  int ScreenWidth() const override { return w_; }
  int ScreenHeight() const override { return h_; }
  Input NextTick(const char* waiting_dialog) override;
  long long Milliseconds() const override;
  std::string ClipboardText() override { return clipboard_; }
  void SetClipboardText(const std::string& text) override {
    clipboard_ = text;
    clipboard_image_.clear();
  }
  ClipboardPicture AskClipboardPicture() override {
    if (clipboard_image_.empty()) return {};
    return {ClipboardPicture::Result::PICTURE, clipboard_image_};
  }
  void SetClipboardImage(const std::string& png) override {
    clipboard_image_ = png;
    clipboard_.clear();
  }
  void Present(BITMAP* composed, const std::vector<Rect>& changed, int cursor) override;
  // Nothing is magnified here: the factor asked for is only kept. There is
  // no desktop to fit unless a test gives one its size: then kAutoScale and
  // LargestScale() go by it as on a real one, and without one kAutoScale is
  // 1 and any factor fits.
  int Scale() const override { return scale_; }
  Error SetScale(int scale) override;
  int LargestScale() const override;
  void SetDesktopSize(int w, int h) {
    desktop_w_ = w;
    desktop_h_ = h;
  }
  void SetWindowTitle(const char* title) override { title_ = title; }

 private:
  Script script_;
  std::function<void(const std::function<void()>&)> wrap_;
  Input input_;
  int wait_ = 0;
  long long ticks_ = 0;
  int logic_fps_ = 50;
  int w_ = 0, h_ = 0;
  int scale_ = 1;
  int desktop_w_ = 0, desktop_h_ = 0;  // 0 for no desktop
  BITMAP* shown_ = nullptr;
  int cursor_ = 0;
  std::string title_;
  std::string clipboard_;
  std::string clipboard_image_;
};

}  // namespace MAS
