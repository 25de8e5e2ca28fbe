#include "kit/label.h"

#include "kit/skin.h"

namespace MAS {

void Label::Setup(int x, int y, int w, int h, int key, int flags, const char* text) {
  Widget::Setup(x, y, w, h, key, flags);
  SetText(text);
}

void Label::SetText(const char* text) {
  Widget::SetText(text);
  FitText();
}

void Label::Draw(Bitmap& canvas) {
  skin().font.Draw(canvas, GetText(), 0, 0, Disabled() ? skin().text_disabled : skin().text);
}

// Every change of shape ends here, so no size but the text's ever sticks.
void Label::UpdateSize() { FitText(); }

void Label::FitText() {
  const Font& font = skin().font;
  int text_w = font.TextWidth(GetText());
  int text_h = font.Height();
  if (w() != text_w || h() != text_h) Resize(text_w, text_h);
}

}  // namespace MAS
