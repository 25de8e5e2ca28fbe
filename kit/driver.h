// Where the kit's input comes from and its pictures go. The Allegro driver
// opens a real window; the headless driver (kit/headless.h) needs no display
// and plays a script of input steps, one step per tick.
#pragma once

#include <string>
#include <vector>

#include "kit/clipboard_picture.h"
#include "kit/pictures/error.h"
#include "kit/rect.h"
#include "kit/settings.h"
#include "kit/widget.h"

struct BITMAP;

namespace MAS {

struct Input {
  int mouse_x = 0;
  int mouse_y = 0;
  int mouse_b = 0;
  int mouse_z = 0;  // wheel position, growing away from the user
  std::vector<Key> keys;
  int shifts = 0;  // Allegro's KB_*_FLAG bits of the shift keys held now
  bool close_requested = false;  // the window's close button
};

class Driver {
 public:
  virtual ~Driver() = default;
  // Installs Allegro with the driver's system, so that configuration files
  // can be read.
  virtual Error InstallSystem() = 0;
  // Installs input, sets the colour depth and opens the screen.
  virtual Error OpenScreen(const Settings& settings) = 0;
  virtual void Uninstall() = 0;
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;
  // Blocks until the next logic tick and returns the input as of then.
  virtual Input NextTick(const char* waiting_dialog) = 0;
  // Milliseconds on a clock that never goes back, for telling how far apart
  // two inputs came (a double click).
  virtual long long Milliseconds() const = 0;
  // The desktop's clipboard as UTF-8 text, "" when it holds no text; and
  // putting text on it, for other programs to paste too.
  virtual std::string ClipboardText() = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // The clipboard's picture as the bytes of a PNG file, or why there is
  // none; and putting a picture there (PNG bytes), in place of any text.
  // Text put there replaces a picture the same way.
  virtual ClipboardPicture AskClipboardPicture() = 0;
  virtual void SetClipboardImage(const std::string& png) = 0;
  // Shows the composed screen with the cursor at the pointer. `changed` are
  // the parts of it that differ from what was shown last (the cursor's old
  // and new places aside: the driver knows those).
  virtual void Present(BITMAP* composed, const std::vector<Rect>& changed, int cursor) = 0;
  // How many times the window magnifies the screen, each of its pixels a
  // square of that many pixels a side; the screen's size and every
  // coordinate the kit sees stay as they are. SetScale takes 1 to kMaxScale
  // or kAutoScale, and changes the window at once; on failure the window
  // stays as it was.
  virtual int Scale() const = 0;
  virtual Error SetScale(int scale) = 0;
  // The largest factor whose window fits the desktop, the one kAutoScale
  // takes there; kMaxScale where nothing bounds the window (full screen).
  virtual int LargestScale() const = 0;
  virtual void SetWindowTitle(const char* title) = 0;
};

// The driver the kit installs with; the Allegro driver unless a test chose
// another before InstallMASkinG.
Driver& CurrentDriver();
void UseDriver(Driver* driver);

}  // namespace MAS
