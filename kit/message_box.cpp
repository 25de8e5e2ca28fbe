#include "kit/message_box.h"

#include <algorithm>
#include <cstring>

#include "kit/install.h"
#include "kit/skin.h"

namespace MAS {

namespace {

constexpr int kMargin = 10;       // around the contents of the client area
constexpr int kLineGap = 4;       // between two lines of text
constexpr int kButtonGap = 10;    // between two buttons
constexpr int kMinButtonWidth = 70;
constexpr int kButtonPadding = 20;  // beside a caption, both sides together
constexpr int kCloseBoxRoom = 30;   // right of the title: the close box

bool HasText(const Widget& w) { return std::strlen(w.GetText()) > 0; }

}  // namespace

MessageBox::MessageBox(const char* title, const char* text1, const char* text2, const char* text3,
                       const char* caption1, const char* caption2, const char* caption3) {
  SetTitle(title);
  ClearFlag(W_RESIZABLE);
  Label* lines[] = {&line1, &line2, &line3};
  const char* texts[] = {text1, text2, text3};
  for (int i = 0; i < 3; ++i) {
    lines[i]->Setup(0, 0, 0, 0, 0, 0, texts[i]);
    Add(*lines[i]);
  }
  Button* buttons[] = {&button1, &button2, &button3};
  const char* captions[] = {caption1, caption2, caption3};
  for (int i = 0; i < 3; ++i) {
    buttons[i]->Setup(0, 0, 0, 0, 0, 0, captions[i]);
    Add(*buttons[i]);
  }
  SetDefault(&button1);
}

void MessageBox::BeforePopup(int& x, int& y) {
  Layout();
  Window::BeforePopup(x, y);
}

void MessageBox::HandleEvent(Widget& widget, int msg, int value, int extra) {
  Window::HandleEvent(widget, msg, value, extra);
  if (msg != EV_ACTIVATE) return;
  Button* buttons[] = {&button1, &button2, &button3};
  for (int i = 0; i < 3; ++i) {
    if (&widget == buttons[i]) {
      SetResult(i + 1);
      Close();
    }
  }
}

int MessageBox::LineRoom() const { return ScreenWidth() - 2 * ClientLeft() - 2 * kMargin; }

// Lines are centred one under the other, then the buttons, all of one width,
// centred in a row; the client area is as wide as the widest of these and of
// the title, as far as the screen allows.
void MessageBox::Layout() {
  const Font& font = skin().font;
  Label* lines[] = {&line1, &line2, &line3};
  Button* buttons[] = {&button1, &button2, &button3};

  int button_w = kMinButtonWidth;
  int button_count = 0;
  for (Button* b : buttons) {
    if (!HasText(*b)) continue;
    button_w = std::max(button_w, font.TextWidth(b->GetText()) + kButtonPadding);
    ++button_count;
  }
  int button_h = font.Height() + 10;
  int row_w = button_count * button_w + std::max(0, button_count - 1) * kButtonGap;

  int content_w = std::max(row_w, font.TextWidth(GetTitle()) + kCloseBoxRoom - 2 * kMargin);
  for (Label* l : lines) {
    if (l->w() > LineRoom()) l->SetText(ElidedText(font, l->GetText(), LineRoom()).c_str());
    content_w = std::max(content_w, l->w());
  }
  content_w = std::min(content_w, LineRoom());
  int client_w = content_w + 2 * kMargin;

  int y = kMargin;
  for (Label* l : lines) {
    if (!HasText(*l)) {
      l->Hide();
      continue;
    }
    l->Unhide();
    l->Place((client_w - l->w()) / 2, y);
    y += l->h() + kLineGap;
  }
  y += kMargin - kLineGap;

  int x = (client_w - row_w) / 2;
  for (Button* b : buttons) {
    if (!HasText(*b)) {
      b->Hide();
      continue;
    }
    b->Unhide();
    b->Shape(x, y, button_w, button_h);
    x += button_w + kButtonGap;
  }
  SetClientSize(client_w, y + button_h + kMargin);
}

}  // namespace MAS
