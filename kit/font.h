// TrueType text through FreeType: one face at one pixel size, with its
// glyphs rendered once and blended into any bitmap in any colour. Text is
// UTF-8; a byte that is no UTF-8 shows as U+FFFD (kit/pictures/utf8.h).
#pragma once

#include <memory>
#include <string>

#include "kit/pictures/bitmap.h"
#include "kit/pictures/color.h"
#include "kit/pictures/error.h"

namespace MAS {

class Font {
 public:
  Font();
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // FONT when FreeType cannot open the face, NO_FILE when it is missing.
  Error Load(const char* ttf_path, int pixel_height);
  bool Loaded() const;

  int TextWidth(const char* text) const;
  int Height() const;  // line height in pixels
  // Draws one line with its top-left corner at (x, y), clipped to dest.
  void Draw(Bitmap& dest, const char* text, int x, int y, Color color) const;
  // Centred on (cx, cy).
  void DrawCentred(Bitmap& dest, const char* text, int cx, int cy, Color color) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// `text` shortened to fit `width` pixels in `font`: whole when it fits,
// else its longest start (whole characters) that fits followed by "...";
// "" when not even "..." fits. For names of any length in a place of fixed
// size: a menu item, a line of a message, a label beside other controls.
std::string ElidedText(const Font& font, const std::string& text, int width);

}  // namespace MAS
