#include "kit/radio_button.h"

#include <algorithm>
#include <cmath>

#include "kit/dialog.h"
#include "kit/skin.h"

namespace MAS {

namespace {

// Mixes `color` over the pixel by `cover` (0..1).
void Blend(Bitmap& canvas, int x, int y, Color color, float cover) {
  Color under = canvas.GetPixel(x, y);
  auto mix = [cover](int over, int below) { return static_cast<int>(over * cover + below * (1 - cover) + 0.5f); };
  canvas.PutPixel(x, y, Color(mix(color.r(), under.r()), mix(color.g(), under.g()), mix(color.b(), under.b())));
}

// A ring between two radii around (cx, cy), smoothed at both edges; an
// inner radius of 0 gives a disc.
void SmoothRing(Bitmap& canvas, float cx, float cy, float inner, float outer, Color color) {
  const int x1 = static_cast<int>(cx - outer - 1), x2 = static_cast<int>(cx + outer + 1);
  const int y1 = static_cast<int>(cy - outer - 1), y2 = static_cast<int>(cy + outer + 1);
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
      float cover = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
      if (inner > 0) cover *= std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
      if (cover > 0 && x >= 0 && y >= 0 && x < canvas.w() && y < canvas.h()) Blend(canvas, x, y, color, cover);
    }
}

}  // namespace

void RadioButton::Setup(int x, int y, int w, int h, int key, int flags, const char* text, int group) {
  group_ = group;
  CheckBox::Setup(x, y, w, h, key, flags, text);
}

void RadioButton::Select() {
  CheckBox::Select();
  if (!GetParent()) return;
  for (Widget* w : GetParent()->Children()) {
    auto* other = dynamic_cast<RadioButton*>(w);
    if (other && other != this && other->group_ == group_) other->Deselect();
  }
}

// A check box's look with a disc for the box and a dot for the tick.
void RadioButton::Draw(Bitmap& canvas) {
  const float r = MarkSize() / 2.0f;
  const float cx = MarkX() + r, cy = MarkY() + r;
  const MarkColors colors = GetMarkColors();
  SmoothRing(canvas, cx, cy, 0, r, colors.border);
  SmoothRing(canvas, cx, cy, 0, r - 1, colors.fill);
  if (Selected()) SmoothRing(canvas, cx, cy, 0, r / 2.5f, colors.tick);
  if (HasFocus()) SmoothRing(canvas, cx, cy, r + 1, r + 2, skin().select);
  DrawCaption(canvas);
}

void RadioButton::Activate() {
  Select();
  Button::Activate();
}

}  // namespace MAS
