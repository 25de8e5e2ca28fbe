// The driver for real use: Allegro's own system driver (X11 on these
// machines), its keyboard and mouse, a window or full screen, and the
// desktop's clipboard. The window shows the screen magnified by a whole
// factor; the pointer is mapped back, so nothing else knows of it. Allegro's
// timer is not installed: the loop keeps its own time, and the timer's
// thread would wake 36 times a second for nothing.
#pragma once

#include <chrono>

#include "kit/driver.h"
#include "kit/window_picture.h"
#include "kit/x11_clipboard.h"

namespace MAS {

class AllegroDriver : public Driver {
 public:
  Error InstallSystem() override;
  Error OpenScreen(const Settings& settings) override;
  void Uninstall() override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  Input NextTick(const char* waiting_dialog) override;
  long long Milliseconds() const override;
  std::string ClipboardText() override;
  void SetClipboardText(const std::string& text) override;
  // Escape typed while the clipboard's owner sends the picture stops the
  // wait.
  ClipboardPicture AskClipboardPicture() override;
  void SetClipboardImage(const std::string& png) override;
  void Present(BITMAP* composed, const std::vector<Rect>& changed, int cursor) override;
  int Scale() const override { return picture_.Scale(); }
  Error SetScale(int scale) override;
  int LargestScale() const override;
  void SetWindowTitle(const char* title) override;

 private:
  // The factor a setting asks for, kAutoScale resolved for this desktop.
  int Resolve(int scale) const;
  // Sets the graphics mode for a window `scale` times the screen's size.
  Error SetMode(int scale);
  // Sends parts of the window's picture to the window.
  void Send(const std::vector<Rect>& parts);

  int width_ = 0;  // the screen's size, which the window magnifies
  int height_ = 0;
  bool fullscreen_ = false;
  WindowPicture picture_;
  std::chrono::steady_clock::duration tick_{};
  std::chrono::steady_clock::time_point next_tick_;
  // How many ticks in a row nothing came in and nothing was shown; after a
  // while of that the loop naps between ticks (see NextTick).
  int quiet_ticks_ = 0;
  bool presented_ = false;  // something was sent to the window since the last tick
  Input last_input_;
  // The pointer as of the last poll, so that the cursor is drawn where the
  // loop believes the pointer is.
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  X11Clipboard clipboard_;
};

}  // namespace MAS
