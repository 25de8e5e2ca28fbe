#include "kit/line_editor.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "kit/install.h"
#include "kit/utf8.h"

namespace MAS {

namespace {

// The width of the text's first `bytes` bytes.
int Width(const Font& font, const std::string& text, size_t bytes) {
  return font.TextWidth(text.substr(0, bytes).c_str());
}

// Half a blink period: the caret shows for about half a second, then hides.
int BlinkTicks() { return std::max(1, CurrentSettings().logic_fps / 2); }

}  // namespace

void LineEditor::SetMaxLength(int max_length) {
  max_length_ = max_length < 0 ? kDefaultMaxLength : max_length;
  text_.resize(FittingLength(text_, static_cast<size_t>(max_length_)));
  caret_ = std::min(caret_, text_.size());
}

void LineEditor::Reset(const char* text) {
  text_ = text ? text : "";
  text_.resize(FittingLength(text_, static_cast<size_t>(max_length_)));
  caret_ = text_.size();
  scroll_ = 0;
}

bool LineEditor::Edit(Key key) {
  if (IsPrintable(key.character)) {
    std::string bytes = EncodeUtf8(key.character);
    if (text_.size() + bytes.size() <= static_cast<size_t>(max_length_)) {
      text_.insert(caret_, bytes);
      caret_ += bytes.size();
    }
    return true;
  }
  switch (key.scancode) {
    case KEY_LEFT:
      caret_ = PreviousCharacter(text_, caret_);
      return true;
    case KEY_RIGHT:
      caret_ = NextCharacter(text_, caret_);
      return true;
    case KEY_HOME:
      caret_ = 0;
      return true;
    case KEY_END:
      caret_ = text_.size();
      return true;
    case KEY_BACKSPACE: {
      size_t start = PreviousCharacter(text_, caret_);
      text_.erase(start, caret_ - start);
      caret_ = start;
      return true;
    }
    case KEY_DEL:
      text_.erase(caret_, NextCharacter(text_, caret_) - caret_);
      return true;
    default:
      return false;
  }
}

void LineEditor::PlaceCaret(int x, const Font& font) {
  int target = x + scroll_;
  size_t best = 0;
  for (size_t pos = 0; pos < text_.size();) {
    pos = NextCharacter(text_, pos);
    if (std::abs(Width(font, text_, pos) - target) < std::abs(Width(font, text_, best) - target)) best = pos;
  }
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
