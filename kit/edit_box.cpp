/*
 * Joins a LineEditor, which edits the text, to the widget's messages, colours and events. The
 * editor works on the widget's own text_ through a reference, so both see a change at once. Mouse
 * and key handlers change the caret, selection or text and then call FollowCaret, which scrolls,
 * wakes the caret and redraws; EV_CHANGE is raised in MsgChar alone.
 */
#include "kit/edit_box.h"

#include <string>

#include "kit/driver.h"
#include "kit/skin.h"

namespace MAS {

void EditBox::Setup(int x, int y, int w, int h, int key, int flags, const char* text, int max_length) {
  // The limit comes before the text, because Reset cuts the text to the limit in force.
  editor_.SetMaxLength(max_length);
  editor_.Reset(text);
  Widget::Setup(x, y, w, h, key, flags);
}

void EditBox::SetText(const char* text) {
  editor_.Reset(text);
  editor_.ScrollToCaret(ViewWidth(), skin().font);
  Redraw();
}

void EditBox::SetMaxLength(int max_length) {
  editor_.SetMaxLength(max_length);
  editor_.ScrollToCaret(ViewWidth(), skin().font);
  Redraw();
}

void EditBox::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  canvas.Rectfill(0, 0, w() - 1, h() - 1, Disabled() ? s.face : s.field);
  canvas.Rect(0, 0, w() - 1, h() - 1, HasFocus() ? s.select : s.shadow);
  editor_.Draw(canvas, kPadding, 1, ViewWidth(), h() - 2, s, !Disabled(), HasFocus());
}

void EditBox::MsgTick() {
  Widget::MsgTick();
  if (HasFocus() && editor_.Blink()) Redraw();
}

void EditBox::FollowCaret() {
  editor_.ScrollToCaret(ViewWidth(), skin().font);
  editor_.Wake();
  Redraw();
}

void EditBox::MsgLPress() {
  Widget::MsgLPress();
  // The text starts kPadding pixels in, so a press at x 10 becomes 7 for the editor.
  const int x = MousePos().x - kPadding;
  // A double click does not set dragging_, so a small mouse move before the release does not
  // replace the selected word.
  if (double_click_.Press(MousePos())) {
    editor_.SelectWordAt(x, skin().font);
  } else {
    editor_.PlaceCaret(x, false, skin().font);
    dragging_ = true;
  }
  FollowCaret();
}

void EditBox::MsgLRelease() {
  Widget::MsgLRelease();
  dragging_ = false;
}

void EditBox::MsgLostcapture() {
  Widget::MsgLostcapture();
  dragging_ = false;
}

void EditBox::MsgMousemove(Point p) {
  Widget::MsgMousemove(p);
  if (!dragging_) return;
  editor_.PlaceCaret(p.x - kPadding, true, skin().font);
  FollowCaret();
}

void EditBox::MsgGotfocus() {
  Widget::MsgGotfocus();
  editor_.Wake();
}

void EditBox::MsgGotmouse() {
  Widget::MsgGotmouse();
  SetCursor(MOUSE_TEXT);
}

void EditBox::MsgLostmouse() {
  Widget::MsgLostmouse();
  SetCursor(MOUSE_NORMAL);
}

void EditBox::SelectAll() {
  editor_.SelectAll();
  Redraw();
}

bool EditBox::MsgChar(Key key) {
  if (key.scancode == KEY_ENTER || key.scancode == KEY_ENTER_PAD) {
    Notify(EV_ACTIVATE);
    return true;
  }
  const std::string before = text_;
  if (!UseClipboard(key) && !editor_.Edit(key)) return false;
  FollowCaret();
  // Compared with the copy taken above, since handled keys that only move the caret or copy must
  // report nothing; nor does pasting the same text over itself.
  if (text_ != before) Notify(EV_CHANGE);
  return true;
}

bool EditBox::UseClipboard(Key key) {
  const bool copy = key.character == ControlCharacter('c');
  const bool cut = key.character == ControlCharacter('x');
  if (copy || cut) {
    // With nothing selected the clipboard keeps what it holds.
    std::string selected = editor_.SelectedText();
    if (!selected.empty()) CurrentDriver().SetClipboardText(selected);
    if (cut) editor_.DeleteSelection();
    return true;
  }
  if (key.character == ControlCharacter('v')) {
    editor_.Paste(CurrentDriver().ClipboardText());
    return true;
  }
  return false;
}

// A new width can leave the caret outside the view.
void EditBox::UpdateSize() { editor_.ScrollToCaret(ViewWidth(), skin().font); }

}  // namespace MAS
