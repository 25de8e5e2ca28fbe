// A one-line text field. Clicking it takes the keyboard focus; printable
// characters are inserted at the caret up to the maximum length; Left,
// Right, Home, End, Backspace and Delete edit; every change the user makes
// to the text reports EV_CHANGE; Enter reports EV_ACTIVATE (which closes
// the dialog when the box has D_EXIT). Losing the focus reports
// EV_LOSTFOCUS, as for every widget.
//
// Text is selected with Shift and the caret keys, by dragging, by a double
// click (a word) and with Ctrl+A; Ctrl+C, Ctrl+X and Ctrl+V copy, cut and
// paste through the driver's clipboard, the desktop's under X11. A paste
// takes the first line of the clipboard, cut to the maximum length as
// typing is.
#pragma once

#include "kit/double_click.h"
#include "kit/line_editor.h"
#include "kit/widget.h"

namespace MAS {

class EditBox : public Widget {
 public:
  // max_length -1 means LineEditor::kDefaultMaxLength characters.
  void Setup(int x, int y, int w, int h, int key, int flags, const char* text, int max_length = -1);
  // Cuts the text to the maximum length; reports nothing.
  void SetText(const char* text) override;
  void SetMaxLength(int max_length);
  // Selects the whole text, so that what is typed next replaces it.
  void SelectAll();
  int MaxLength() const { return editor_.MaxLength(); }

  void Draw(Bitmap& canvas) override;
  void MsgTick() override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgLostcapture() override;
  void MsgMousemove(Point p) override;
  bool MsgWantfocus() override { return true; }
  void MsgGotfocus() override;
  void MsgGotmouse() override;
  void MsgLostmouse() override;
  bool MsgChar(Key key) override;
  void UpdateSize() override;

 private:
  static constexpr int kPadding = 3;  // between the border and the text
  int ViewWidth() const { return w() - 2 * kPadding; }
  // Copy, cut and paste; false for any other key.
  bool UseClipboard(Key key);
  // Shows the caret where an edit or the mouse left it.
  void FollowCaret();

  LineEditor editor_{text_};
  DoubleClick double_click_;
  bool dragging_ = false;  // a press in the box is selecting
};

}  // namespace MAS
