// One line of editable text as edit boxes and spin boxes show it: a caret,
// a maximum length, the editing keys, a horizontal scroll that keeps the
// caret in view and a blinking caret. The text itself belongs to the widget
// (its Widget::text_), so GetText() always reads what is being edited.
//
// The text is UTF-8 (kit/utf8.h): the caret stands between whole characters
// and moves and deletes by them, and the maximum length counts bytes, so a
// character that does not fit whole is not inserted at all.
#pragma once

#include <string>

#include "kit/bitmap.h"
#include "kit/font.h"
#include "kit/widget.h"

namespace MAS {

class LineEditor {
 public:
  static constexpr int kDefaultMaxLength = 256;

  explicit LineEditor(std::string& text) : text_(text) {}

  // In bytes; -1 stands for the default. The text is cut to the new length.
  void SetMaxLength(int max_length);
  int MaxLength() const { return max_length_; }

  // Replaces the text (cut to the maximum length) with the caret at its end.
  void Reset(const char* text);

  // Inserts a printable character (IsPrintable) or applies Left,
  // Right, Home, End, Backspace or Delete; false for any other key.
  bool Edit(Key key);
  // Puts the caret at the character boundary nearest to `x`, measured from
  // the left edge of the text's view.
  void PlaceCaret(int x, const Font& font);
  // Scrolls just enough to show the caret in a view `view_width` wide.
  void ScrollToCaret(int view_width, const Font& font);

  // Counts one tick of the blink; true when the caret appeared or vanished.
  bool Blink();
  // Shows the caret at once, as after every key, so it never hides while
  // the user types.
  void Wake();

  // Draws the text into the rectangle, clipped to it, with the caret when
  // `focused`.
  void Draw(Bitmap& canvas, int x, int y, int w, int h, const Font& font, Color color, bool focused) const;

 private:
  std::string& text_;
  int max_length_ = kDefaultMaxLength;
  size_t caret_ = 0;  // a byte offset on a character boundary
  int scroll_ = 0;  // pixels of text hidden left of the view
  int blink_ticks_ = 0;
  bool caret_shown_ = true;
};

}  // namespace MAS
