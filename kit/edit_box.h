// A one-line text field. Clicking it takes the keyboard focus; printable
// characters are inserted at the caret up to the maximum length; Left,
// Right, Home, End, Backspace and Delete edit; every change the user makes
// to the text reports EV_CHANGE; Enter reports EV_ACTIVATE (which closes
// the dialog when the box has D_EXIT). Losing the focus reports
// EV_LOSTFOCUS, as for every widget.
#pragma once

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
  int MaxLength() const { return editor_.MaxLength(); }

  void Draw(Bitmap& canvas) override;
  void MsgTick() override;
  void MsgLPress() override;
  bool MsgWantfocus() override { return true; }
  void MsgGotfocus() override;
  void MsgGotmouse() override;
  void MsgLostmouse() override;
  bool MsgChar(Key key) override;
  void UpdateSize() override;

 private:
  static constexpr int kPadding = 3;  // between the border and the text
  int ViewWidth() const { return w() - 2 * kPadding; }

  LineEditor editor_{text_};
};

}  // namespace MAS
