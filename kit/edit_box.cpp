#include "kit/edit_box.h"

#include <string>

#include "kit/skin.h"

namespace MAS {

void EditBox::Setup(int x, int y, int w, int h, int key, int flags, const char* text, int max_length) {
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
  editor_.Draw(canvas, kPadding, 1, ViewWidth(), h() - 2, s.font, Disabled() ? s.text_disabled : s.text, HasFocus());
}

void EditBox::MsgTick() {
  Widget::MsgTick();
  if (HasFocus() && editor_.Blink()) Redraw();
}

void EditBox::MsgLPress() {
  Widget::MsgLPress();
  editor_.PlaceCaret(MousePos().x - kPadding, skin().font);
  editor_.Wake();
  Redraw();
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

bool EditBox::MsgChar(Key key) {
  if (key.scancode == KEY_ENTER || key.scancode == KEY_ENTER_PAD) {
    Notify(EV_ACTIVATE);
    return true;
  }
  const std::string before = text_;
  if (!editor_.Edit(key)) return false;
  editor_.ScrollToCaret(ViewWidth(), skin().font);
  editor_.Wake();
  Redraw();
  if (text_ != before) Notify(EV_CHANGE);
  return true;
}

void EditBox::UpdateSize() { editor_.ScrollToCaret(ViewWidth(), skin().font); }

}  // namespace MAS
