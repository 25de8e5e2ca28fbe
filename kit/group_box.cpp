#include "kit/group_box.h"

#include "kit/skin.h"

namespace MAS {

namespace {
constexpr int kTitleIndent = 8;
constexpr int kTitleGap = 3;  // between the title and the line on each side
}  // namespace

void GroupBox::Setup(int x, int y, int w, int h, int key, int flags, const char* title) {
  Widget::Setup(x, y, w, h, key, flags);
  SetText(title);
}

void GroupBox::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  const int right = w() - 1, bottom = h() - 1;
  // The top line runs through the middle of the title.
  const int top = s.font.Height() / 2;
  const int title_w = s.font.TextWidth(GetText());
  if (title_w > 0) {
    canvas.Hline(0, top, kTitleIndent - kTitleGap, s.shadow);
    canvas.Hline(kTitleIndent + title_w + kTitleGap, top, right, s.shadow);
    s.font.Draw(canvas, GetText(), kTitleIndent, 0, Disabled() ? s.text_disabled : s.text);
  } else {
    canvas.Hline(0, top, right, s.shadow);
  }
  canvas.Vline(0, top, bottom, s.shadow);
  canvas.Vline(right, top, bottom, s.shadow);
  canvas.Hline(0, bottom, right, s.shadow);
}

}  // namespace MAS
