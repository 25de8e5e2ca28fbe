// A window with up to three lines of text and up to three buttons in a row
// under them. The lines, the buttons' captions and the title may be changed
// after construction: the box is laid out from its texts each time it pops
// up, and a button without a caption is left out. The box is never wider
// than the screen: a longer line is cut short by "...".
#pragma once

#include "kit/button.h"
#include "kit/label.h"
#include "kit/window.h"

namespace MAS {

class MessageBox : public Window {
 public:
  MessageBox(const char* title, const char* line1, const char* line2, const char* line3, const char* button1,
             const char* button2 = nullptr, const char* button3 = nullptr);

  // Popup() returns 1, 2 or 3 for the button that closed the box; 0 when it
  // was closed otherwise (Escape, its close box, the program's window).

  void HandleEvent(Widget& widget, int msg, int value = 0, int extra = 0) override;
  // The widest line the box shows whole, for a caller that would rather
  // shorten one part of a line (a name) than lose its end.
  int LineRoom() const;

  Label line1, line2, line3;
  Button button1, button2, button3;

 protected:
  void BeforePopup(int& x, int& y) override;

 private:
  void Layout();
};

}  // namespace MAS
