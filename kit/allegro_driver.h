// The driver for real use: Allegro's own system driver (X11 on these
// machines), its keyboard, mouse and timer, a window or full screen, and
// the desktop's clipboard.
#pragma once

#include <chrono>

#include "kit/driver.h"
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
  std::string ClipboardImage() override;
  void SetClipboardImage(const std::string& png) override;
  void Present(BITMAP* composed, int cursor) override;
  void SetWindowTitle(const char* title) override;

 private:
  BITMAP* frame_ = nullptr;  // the composed screen with the cursor on it
  std::chrono::steady_clock::duration tick_{};
  std::chrono::steady_clock::time_point next_tick_;
  // The pointer as of the last poll, so that the cursor is drawn where the
  // loop believes the pointer is.
  int pointer_x_ = 0;
  int pointer_y_ = 0;
  X11Clipboard clipboard_;
};

}  // namespace MAS
