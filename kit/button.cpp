/*
 * Turns the dialog's mouse and key messages into a pushed look and an activation. Press, move,
 * release and lost capture go to press_, whose answers decide whether the face looks down and
 * whether a release counts as a click. Draw only reads that state, so the handlers ask for a
 * redraw.
 */
#include "kit/button.h"

#include "kit/dialog.h"
#include "kit/skin.h"

namespace MAS {

namespace {

// Averages each channel, dropping the fraction: 200 and 101 give 150.
Color Mix(Color a, Color b) { return Color((a.r() + b.r()) / 2, (a.g() + b.g()) / 2, (a.b() + b.b()) / 2); }

}  // namespace

void Button::Setup(int x, int y, int w, int h, int key, int flags, const char* text) {
  Widget::Setup(x, y, w, h, key, flags);
  SetText(text);
}

void Button::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  const int right = w() - 1, bottom = h() - 1;
  Color face = s.face;
  if (Pushed())
    face = Mix(s.face, s.shadow);
  else if (HasMouse() && !Disabled())
    face = Mix(s.face, s.light);
  canvas.Rectfill(0, 0, right, bottom, face);
  canvas.Rect(0, 0, right, bottom, s.shadow);
  if (HasFocus()) canvas.Rect(1, 1, right - 1, bottom - 1, s.select);
  // The caption sinks with the face.
  const int sink = Pushed() ? 1 : 0;
  s.font.DrawCentred(canvas, GetText(), w() / 2 + sink, h() / 2 + sink, Disabled() ? s.text_disabled : s.text);
}

// Uses the dialog's stored pointer, in client coordinates; without a parent it counts as outside.
bool Button::PointerInside() const { return GetParent() && Contains(GetParent()->GetMousePos()); }

void Button::MsgLPress() {
  press_.Begin(PointerInside());
  Redraw();
}

void Button::MsgMousemove(Point) {
  bool was_down = press_.Down();
  press_.Track(PointerInside());
  if (press_.Down() != was_down) Redraw();
}

void Button::MsgLRelease() {
  bool click = press_.Release(PointerInside());
  Redraw();
  // Comes last because the handler it reaches may remove or destroy this button.
  if (click) Activate();
}

void Button::MsgLostcapture() {
  Widget::MsgLostcapture();
  press_.Cancel();
  Redraw();
}

void Button::MsgGotmouse() {
  Widget::MsgGotmouse();
  Redraw();
}

void Button::MsgLostmouse() {
  Widget::MsgLostmouse();
  Redraw();
}

bool Button::MsgChar(Key key) {
  switch (key.scancode) {
    case KEY_SPACE:
    case KEY_ENTER:
    case KEY_ENTER_PAD:
      Activate();
      return true;
    default:
      return false;
  }
}

void Button::Activate() { Notify(EV_ACTIVATE); }

}  // namespace MAS
