/*
 * Edits one line of UTF-8 text held in a string the widget owns, with the caret, selection anchor
 * and scroll as pixel or byte state beside it. Keys, pastes and mouse positions all end in a new
 * caret and anchor, and changes to the text between them go through deleting the selection and
 * inserting at the caret. Editing does not scroll or restart the blink: the owner calls
 * ScrollToCaret and Wake for that, and Draw then paints from the stored state. Two rules hold
 * throughout: both offsets lie on character boundaries, and the text is no longer than the maximum
 * length.
 */
#include "kit/line_editor.h"

#include <allegro.h>

#include <algorithm>
#include <cstdlib>

#include "kit/install.h"
#include "kit/pictures/utf8.h"
#include "kit/skin.h"

namespace MAS {

namespace {

// The width of the text's first `bytes` bytes.
int Width(const Font& font, const std::string& text, size_t bytes) {
  return font.TextWidth(text.substr(0, bytes).c_str());
}

// Half a blink period: the caret shows for about half a second, then hides.
int BlinkTicks() { return std::max(1, CurrentSettings().logic_fps / 2); }

// What a double click selects a run of: letters and digits (any character
// beyond ASCII counts as a letter), blanks, or other signs.
enum class Kind { WORD, BLANK, SIGN };

Kind KindOf(char32_t c) {
  if (c == ' ' || c == '\t') return Kind::BLANK;
  if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c >= 0x80)
    return Kind::WORD;
  return Kind::SIGN;
}

Kind KindAt(const std::string& text, size_t pos) {
  size_t length;
  return KindOf(DecodeUtf8(text, pos, &length));
}

}  // namespace

void LineEditor::SetMaxLength(int max_length) {
  max_length_ = max_length < 0 ? kDefaultMaxLength : max_length;
  text_.resize(FittingLength(text_, static_cast<size_t>(max_length_)));
  // A caret or anchor beyond the cut moves to the new end; one before it stays where it was.
  caret_ = std::min(caret_, text_.size());
  anchor_ = std::min(anchor_, text_.size());
}

void LineEditor::Reset(const char* text) {
  text_ = text ? text : "";
  text_.resize(FittingLength(text_, static_cast<size_t>(max_length_)));
  caret_ = anchor_ = text_.size();
  scroll_ = 0;
}

bool LineEditor::Edit(Key key) {
  if (key.character == ControlCharacter('a')) {
    SelectAll();
    return true;
  }
  if (IsPrintable(key.character)) {
    Insert(EncodeUtf8(key.character));
    return true;
  }
  const bool extend = (key.shifts & KB_SHIFT_FLAG) != 0;
  // An arrow without Shift ends a selection at its own side.
  const bool collapse = !extend && anchor_ != caret_;
  switch (key.scancode) {
    case KEY_LEFT:
      MoveCaret(collapse ? SelectionStart() : PreviousCharacter(text_, caret_), extend);
      return true;
    case KEY_RIGHT:
      MoveCaret(collapse ? SelectionEnd() : NextCharacter(text_, caret_), extend);
      return true;
    case KEY_HOME:
      MoveCaret(0, extend);
      return true;
    case KEY_END:
      MoveCaret(text_.size(), extend);
      return true;
    case KEY_BACKSPACE:
      // With nothing selected, the anchor steps over one character to make it the selection, so
      // Backspace and Delete share DeleteSelection with the case of a real selection.
      if (anchor_ == caret_) anchor_ = PreviousCharacter(text_, caret_);
      DeleteSelection();
      return true;
    case KEY_DEL:
      if (anchor_ == caret_) anchor_ = NextCharacter(text_, caret_);
      DeleteSelection();
      return true;
    default:
      return false;
  }
}

void LineEditor::MoveCaret(size_t to, bool extend) {
  caret_ = to;
  if (!extend) anchor_ = caret_;
}

size_t LineEditor::BoundaryNearest(int x, const Font& font) const {
  const int target = x + scroll_;
  int left = 0;
  for (size_t pos = 0; pos < text_.size();) {
    size_t next = NextCharacter(text_, pos);
    int right = left + font.TextWidth(text_.substr(pos, next - pos).c_str());
    // Compares with the middle of the character, doubled to avoid rounding. For one spanning 10 to
    // 17, a target of 13 gives 26 <= 27 and stays before it, while 14 gives 28 and moves on.
    if (2 * target <= left + right) return pos;
    pos = next;
    left = right;
  }
  return text_.size();
}

size_t LineEditor::CharacterAt(int x, const Font& font) const {
  const int target = x + scroll_;
  int left = 0;
  for (size_t pos = 0; pos < text_.size();) {
    size_t next = NextCharacter(text_, pos);
    // Here left becomes the right edge of the character at pos, so the first edge beyond the
    // target identifies the character under it.
    left += font.TextWidth(text_.substr(pos, next - pos).c_str());
    if (target < left) return pos;
    pos = next;
  }
  return PreviousCharacter(text_, text_.size());
}

void LineEditor::PlaceCaret(int x, bool extend, const Font& font) { MoveCaret(BoundaryNearest(x, font), extend); }

void LineEditor::SelectWordAt(int x, const Font& font) {
  if (text_.empty()) return;
  const size_t at = CharacterAt(x, font);
  const Kind kind = KindAt(text_, at);
  // Grows outwards from the clicked character while the kind stays the same: in "foo_1 = bar", a
  // click on the second "o" selects bytes 0 to 5. The caret ends on the right, so a following
  // Shift with an arrow moves that end.
  size_t start = at, end = at;
  while (start > 0 && KindAt(text_, PreviousCharacter(text_, start)) == kind) start = PreviousCharacter(text_, start);
  while (end < text_.size() && KindAt(text_, end) == kind) end = NextCharacter(text_, end);
  anchor_ = start;
  caret_ = end;
}

void LineEditor::SelectAll() {
  anchor_ = 0;
  caret_ = text_.size();
}

std::string LineEditor::SelectedText() const {
  return text_.substr(SelectionStart(), SelectionEnd() - SelectionStart());
}

void LineEditor::Paste(std::string_view text) {
  std::string line;
  for (size_t pos = 0, length; pos < text.size(); pos += length) {
    char32_t c = DecodeUtf8(text, pos, &length);
    if (c == '\n' || c == '\r') break;
    // Bytes that are no UTF-8 decode as a printable U+FFFD and stay as they are.
    if (IsPrintable(c)) line.append(text.substr(pos, length));
  }
  // Called even when the line is empty, so pasting text that starts with a line break still
  // deletes the selection.
  Insert(line);
}

void LineEditor::DeleteSelection() {
  size_t start = SelectionStart();
  text_.erase(start, SelectionEnd() - start);
  caret_ = anchor_ = start;
}

void LineEditor::Insert(std::string_view characters) {
  DeleteSelection();
  // Measured after the deletion, so replaced bytes make room: with a maximum of 5 and "ell"
  // selected in "hello", 3 bytes are free. The subtraction is unsigned and would wrap if the text
  // were longer than the maximum, so whatever sets the text must cut it first, as Reset does.
  size_t room = static_cast<size_t>(max_length_) - text_.size();
  size_t length = FittingLength(characters, room);
  text_.insert(caret_, characters.substr(0, length));
  caret_ = anchor_ = caret_ + length;
}

void LineEditor::ScrollToCaret(int view_width, const Font& font) {
  const int room = std::max(1, view_width - 1);  // the caret's own column stays inside
  int caret_x = Width(font, text_, caret_);
  if (caret_x - scroll_ > room) scroll_ = caret_x - room;
  if (caret_x < scroll_) scroll_ = caret_x;
  // No blank space right of the text while some of it is scrolled away.
  int text_w = font.TextWidth(text_.c_str());
  // In a view 100 wide, room is 99 and a caret at 250 scrolls to 151. If the text then shrinks to
  // 120 with the caret at its end, the limit 120 - 99 brings the scroll back to 21. Text narrower
  // than the room gives a negative limit, which the outer max turns into 0.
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

void LineEditor::Draw(Bitmap& canvas, int x, int y, int w, int h, const Skin& skin, bool enabled,
                      bool focused) const {
  const Font& font = skin.font;
  BITMAP* b = canvas.bmp();
  // Allegro's cr and cb lie one past the clip's last column and row, while set_clip_rect takes
  // inclusive corners, hence each - 1 below. The old clip is kept so that the text is drawn inside
  // it and it can be put back at the end.
  const int cl = b->cl, ct = b->ct, cr = b->cr, cb = b->cb;
  const int view_left = std::max(x, cl), view_right = std::min(x + w, cr);
  set_clip_rect(b, view_left, std::max(y, ct), view_right - 1, std::min(y + h, cb) - 1);
  const int text_x = x - scroll_;
  const int text_y = y + (h - font.Height()) / 2;
  const int bottom = text_y + font.Height() - 1;
  font.Draw(canvas, text_.c_str(), text_x, text_y, enabled ? skin.text : skin.text_disabled);
  if (focused && anchor_ != caret_) {
    // The selected part again, light on the highlight.
    const int left = std::max(view_left, text_x + Width(font, text_, SelectionStart()));
    const int right = std::min(view_right, text_x + Width(font, text_, SelectionEnd()));
    if (left < right) {
      set_clip_rect(b, left, std::max(y, ct), right - 1, std::min(y + h, cb) - 1);
      canvas.Rectfill(left, text_y, right - 1, bottom, skin.select);
      // The whole text is drawn again from the same origin and the clip limits it to the selected
      // columns, so the glyphs fall exactly on those drawn before.
      font.Draw(canvas, text_.c_str(), text_x, text_y, skin.select_text);
    }
  } else if (focused && caret_shown_) {
    canvas.Vline(text_x + Width(font, text_, caret_), text_y, bottom, enabled ? skin.text : skin.text_disabled);
  }
  set_clip_rect(b, cl, ct, cr - 1, cb - 1);
}

}  // namespace MAS
