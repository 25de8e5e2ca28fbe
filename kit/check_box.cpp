#include "kit/check_box.h"

#include <algorithm>

#include "kit/skin.h"

namespace MAS {

namespace {
constexpr int kLargestMark = 11;
constexpr int kCaptionGap = 5;
}  // namespace

int CheckBox::MarkSize() const { return std::min(kLargestMark, h() - 2); }

void CheckBox::DrawCaption(Bitmap& canvas) const {
  const Skin& s = skin();
  s.font.Draw(canvas, GetText(), MarkX() + MarkSize() + kCaptionGap, (h() - s.font.Height()) / 2,
              Disabled() ? s.text_disabled : s.text);
}

// A ticked mark is filled with the selection colour; pushed or disabled it
// goes back to the plain face.
CheckBox::MarkColors CheckBox::GetMarkColors() const {
  const Skin& s = skin();
  const bool filled = Selected() && !Disabled() && !Pushed();
  MarkColors c;
  c.fill = filled ? s.select : (Disabled() || Pushed()) ? s.face : s.field;
  c.border = filled || HasMouse() ? s.select : s.shadow;
  c.tick = filled ? s.select_text : Disabled() ? s.text_disabled : s.text;
  return c;
}

void CheckBox::Draw(Bitmap& canvas) {
  const int x1 = MarkX(), y1 = MarkY();
  const int x2 = x1 + MarkSize() - 1, y2 = y1 + MarkSize() - 1;
  const MarkColors colors = GetMarkColors();
  canvas.Rectfill(x1, y1, x2, y2, colors.fill);
  canvas.Rect(x1, y1, x2, y2, colors.border);
  if (Selected()) DrawTick(canvas, colors.tick);
  if (HasFocus()) canvas.Rect(x1 - 2, y1 - 2, x2 + 2, y2 + 2, skin().select);
  DrawCaption(canvas);
}

// Two strokes, two pixels thick: down to the bottom third, then up to the
// top right corner.
void CheckBox::DrawTick(Bitmap& canvas, Color color) const {
  const int n = MarkSize();
  const int left = MarkX() + 2, top = MarkY() + 2;
  const int right = MarkX() + n - 3;
  const int bottom = MarkY() + n - 4;
  const int knee = left + (n - 4) / 3;
  const int start = bottom - (knee - left);
  for (int thick = 0; thick < 2; ++thick) {
    canvas.Line(left, start + thick, knee, bottom + thick, color);
    canvas.Line(knee, bottom + thick, right, top + thick, color);
  }
}

bool CheckBox::MsgChar(Key key) {
  if (key.scancode != KEY_SPACE) return false;
  Activate();
  return true;
}

void CheckBox::Activate() {
  Selected() ? Deselect() : Select();
  Button::Activate();
}

}  // namespace MAS
