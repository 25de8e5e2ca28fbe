// One line of editable text as edit boxes and spin boxes show it: a caret
// and a selection, a maximum length, the editing keys, a horizontal scroll
// that keeps the caret in view and a blinking caret. The text itself belongs
// to the widget (its Widget::text_), so GetText() always reads what is being
// edited.
//
// The text is UTF-8 (kit/pictures/utf8.h): the caret stands between whole
// characters and moves and deletes by them, and the maximum length counts
// bytes, so a character that does not fit whole is not inserted at all.
//
// The selection runs from an anchor to the caret. Shift with a caret key
// moves the caret and keeps the anchor; typing, pasting and deleting
// replace what is selected.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "kit/font.h"
#include "kit/pictures/bitmap.h"
#include "kit/widget.h"

namespace MAS {

struct Skin;

class LineEditor {
 public:
  static constexpr int kDefaultMaxLength = 256;

  explicit LineEditor(std::string& text) : text_(text) {}

  // In bytes; -1 stands for the default. The text is cut to the new length.
  void SetMaxLength(int max_length);
  int MaxLength() const { return max_length_; }

  // Replaces the text (cut to the maximum length) with the caret at its end
  // and nothing selected.
  void Reset(const char* text);

  // Inserts a printable character (IsPrintable) or applies Left, Right,
  // Home, End (with Shift, selecting), Backspace, Delete or Ctrl+A (select
  // all); false for any other key.
  bool Edit(Key key);
  // Puts the caret at the character boundary nearest to `x`, measured from
  // the left edge of the text's view; with `extend` the anchor stays, so
  // the selection reaches the caret (a drag).
  void PlaceCaret(int x, bool extend, const Font& font);
  // Selects the word, the run of blanks or the run of other signs under `x`.
  void SelectWordAt(int x, const Font& font);
  void SelectAll();

  std::string SelectedText() const;
  // Replaces the selection with the first line of `text`, without control
  // characters, as many whole characters of it as the maximum length leaves
  // room for.
  void Paste(std::string_view text);
  void DeleteSelection();

  // Scrolls just enough to show the caret in a view `view_width` wide.
  void ScrollToCaret(int view_width, const Font& font);

  // Counts one tick of the blink; true when the caret appeared or vanished.
  bool Blink();
  // Shows the caret at once, as after every key, so it never hides while
  // the user types.
  void Wake();

  // Draws the text into the rectangle, clipped to it, in the skin's font and
  // colours; the caret and the selection show when `focused`.
  void Draw(Bitmap& canvas, int x, int y, int w, int h, const Skin& skin, bool enabled, bool focused) const;

 private:
  size_t SelectionStart() const { return std::min(anchor_, caret_); }
  size_t SelectionEnd() const { return std::max(anchor_, caret_); }
  // The boundary nearest to a point of the view.
  size_t BoundaryNearest(int x, const Font& font) const;
  // Where the character under a point of the view starts: the last one for
  // a point past the text. The text must not be empty.
  size_t CharacterAt(int x, const Font& font) const;
  // Moves the caret; without `extend` the selection collapses onto it.
  void MoveCaret(size_t to, bool extend);
  // Inserts bytes that are whole characters at the caret, in place of the
  // selection, as far as the maximum length allows.
  void Insert(std::string_view characters);

  std::string& text_;
  int max_length_ = kDefaultMaxLength;
  // Byte offsets on character boundaries; equal when nothing is selected.
  size_t caret_ = 0;
  size_t anchor_ = 0;
  int scroll_ = 0;  // pixels of text hidden left of the view
  int blink_ticks_ = 0;
  bool caret_shown_ = true;
};

}  // namespace MAS
