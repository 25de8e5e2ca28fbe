#include "kit/line_editor.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "kit/install.h"

namespace MAS {

namespace {

int Width(const Font& font, const std::string& text, int chars) {
  return font.TextWidth(text.substr(0, static_cast<size_t>(chars)).c_str());
}

// Half a blink period: the caret shows for about half a second, then hides.
int BlinkTicks() { return std::max(1, CurrentSettings().logic_fps / 2); }

}  // namespace

void LineEditor::SetMaxLength(int max_length) {
  max_length_ = max_length < 0 ? kDefaultMaxLength : max_length;
  if (static_cast<int>(text_.size()) > max_length_) text_.resize(static_cast<size_t>(max_length_));
  caret_ = std::min(caret_, static_cast<int>(text_.size()));
}

void LineEditor::Reset(const char* text) {
  text_ = text ? text : "";
  if (static_cast<int>(text_.size()) > max_length_) text_.resize(static_cast<size_t>(max_length_));
  caret_ = static_cast<int>(text_.size());
  scroll_ = 0;
}

bool LineEditor::Edit(Key key) {
  int length = static_cast<int>(text_.size());
  if (Printable(key.ascii())) {
    if (length < max_length_) text_.insert(text_.begin() + caret_++, static_cast<char>(key.ascii()));
    return true;
  }
  switch (key.scancode()) {
    case KEY_LEFT:
      caret_ = std::max(0, caret_ - 1);
      return true;
    case KEY_RIGHT:
      caret_ = std::min(length, caret_ + 1);
      return true;
    case KEY_HOME:
      caret_ = 0;
      return true;
    case KEY_END:
      caret_ = length;
      return true;
    case KEY_BACKSPACE:
      if (caret_ > 0) text_.erase(static_cast<size_t>(--caret_), 1);
      return true;
    case KEY_DEL:
      if (caret_ < length) text_.erase(static_cast<size_t>(caret_), 1);
      return true;
    default:
      return false;
  }
}

void LineEditor::PlaceCaret(int x, const Font& font) {
  int target = x + scroll_;
  int best = 0;
  for (int i = 1; i <= static_cast<int>(text_.size()); ++i)
    if (std::abs(Width(font, text_, i) - target) < std::abs(Width(font, text_, best) - target)) best = i;
  caret_ = best;
}

void LineEditor::ScrollToCaret(int view_width, const Font& font) {
  const int room = std::max(1, view_width - 1);  // the caret's own column stays inside
  int caret_x = Width(font, text_, caret_);
  if (caret_x - scroll_ > room) scroll_ = caret_x - room;
  if (caret_x < scroll_) scroll_ = caret_x;
  // No blank space right of the text while some of it is scrolled away.
  int text_w = font.TextWidth(text_.c_str());
  scroll_ = std::max(0, std::min(scroll_, text_w - room));
}

bool LineEditor::Blink() {
  if (++blink_ticks_ < BlinkTicks()) return false;
  blink_ticks_ = 0;
  caret_shown_ = !caret_shown_;
  return true;
}

void LineEditor::Wake() {
  blink_ticks_ = 0;
  caret_shown_ = true;
}

void LineEditor::Draw(Bitmap& canvas, int x, int y, int w, int h, const Font& font, Color color,
                      bool focused) const {
  BITMAP* b = canvas.bmp();
  int cl = b->cl, ct = b->ct, cr = b->cr, cb = b->cb;
  set_clip_rect(b, std::max(x, cl), std::max(y, ct), std::min(x + w, cr) - 1, std::min(y + h, cb) - 1);
  int text_y = y + (h - font.Height()) / 2;
  font.Draw(canvas, text_.c_str(), x - scroll_, text_y, color);
  if (focused && caret_shown_) {
    int caret_x = x - scroll_ + Width(font, text_, caret_);
    canvas.Vline(caret_x, text_y, text_y + font.Height() - 1, color);
  }
  set_clip_rect(b, cl, ct, cr - 1, cb - 1);
}

}  // namespace MAS
