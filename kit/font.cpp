/*
 * Renders each character once through FreeType, keeps its coverage in Impl::glyphs and mixes it
 * into Allegro bitmaps. Measuring and drawing both walk the UTF-8 text through ForEachCharacter
 * and Impl::Get, so widths and pen positions agree. Load must succeed first; until then impl_ is
 * null, widths and heights are 0 and Draw does nothing.
 */
#include "kit/font.h"

#include <allegro.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/stat.h>

#include <string_view>
#include <unordered_map>
#include <vector>

#include "kit/pictures/utf8.h"

namespace MAS {

namespace {

struct Glyph {
  int left = 0;     // from the pen to the first column
  int top = 0;      // from the baseline up to the first row
  int advance = 0;  // pen movement in pixels
  int w = 0, h = 0;
  std::vector<unsigned char> coverage;  // w * h, 0..255
};

// Mixes `color` over the pixel by `alpha` (0..255) in the bitmap's depth.
void Blend(BITMAP* b, int x, int y, int color, int alpha) {
  if (alpha >= 255) {
    putpixel(b, x, y, color);
    return;
  }
  int depth = bitmap_color_depth(b);
  int under = getpixel(b, x, y);
  // A red of 200 over 100 at alpha 51 gives (200 * 51 + 100 * 204) / 255 = 120.
  int r = (getr_depth(depth, color) * alpha + getr_depth(depth, under) * (255 - alpha)) / 255;
  int g = (getg_depth(depth, color) * alpha + getg_depth(depth, under) * (255 - alpha)) / 255;
  int bl = (getb_depth(depth, color) * alpha + getb_depth(depth, under) * (255 - alpha)) / 255;
  putpixel(b, x, y, makecol_depth(depth, r, g, bl));
}

// Calls `each` with every character of a UTF-8 text.
template <typename Each>
void ForEachCharacter(const char* text, Each each) {
  std::string_view view(text);
  for (size_t pos = 0, length; pos < view.size(); pos += length) each(DecodeUtf8(view, pos, &length));
}

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  int ascent = 0;
  int height = 0;
  std::unordered_map<char32_t, Glyph> glyphs;

  ~Impl() {
    // The face belongs to the library, so it goes first; either may be null when Load stopped
    // half-way.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }

  const Glyph& Get(char32_t ch) {
    auto it = glyphs.find(ch);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    // A character that fails to load is stored as an empty glyph of no width, so it is not tried
    // again.
    if (FT_Load_Char(face, ch, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
      FT_GlyphSlot slot = face->glyph;
      g.left = slot->bitmap_left;
      g.top = slot->bitmap_top;
      // FreeType counts in 64ths of a pixel here: an advance of 640 is 10 pixels.
      g.advance = static_cast<int>(slot->advance.x >> 6);
      g.w = static_cast<int>(slot->bitmap.width);
      g.h = static_cast<int>(slot->bitmap.rows);
      // Rows in FreeType's buffer are pitch bytes apart, which can exceed the width; the copy
      // packs them w apart.
      g.coverage.resize(static_cast<size_t>(g.w) * g.h);
      for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) g.coverage[y * g.w + x] = slot->bitmap.buffer[y * slot->bitmap.pitch + x];
    }
    // References into an unordered_map survive later insertions, so the glyph returned stays valid
    // while others are added.
    return glyphs.emplace(ch, std::move(g)).first->second;
  }
};

Font::Font() = default;
Font::~Font() = default;

Error Font::Load(const char* ttf_path, int pixel_height) {
  // The old font goes first, so a failed Load leaves none.
  impl_.reset();
  struct stat st;
  if (stat(ttf_path, &st) != 0) return Error::NO_FILE;
  auto impl = std::make_unique<Impl>();
  if (FT_Init_FreeType(&impl->library) != 0) return Error::FONT;
  if (FT_New_Face(impl->library, ttf_path, 0, &impl->face) != 0) return Error::FONT;
  if (FT_Set_Pixel_Sizes(impl->face, 0, pixel_height) != 0) return Error::FONT;
  impl->ascent = static_cast<int>(impl->face->size->metrics.ascender >> 6);
  // The descender is negative, so subtracting it adds the part below the baseline: 832 and -192
  // give 1024, or 16 pixels.
  impl->height = static_cast<int>((impl->face->size->metrics.ascender - impl->face->size->metrics.descender) >> 6);
  impl_ = std::move(impl);
  return Error::NONE;
}

bool Font::Loaded() const { return impl_ != nullptr; }

int Font::TextWidth(const char* text) const {
  if (!impl_ || !text) return 0;
  int w = 0;
  ForEachCharacter(text, [&](char32_t ch) { w += impl_->Get(ch).advance; });
  return w;
}

std::string ElidedText(const Font& font, const std::string& text, int width) {
  if (font.TextWidth(text.c_str()) <= width) return text;
  const char* const ellipsis = "...";
  // With a width of 50, dots 9 wide and characters 10 wide, room is 41 and four characters stay.
  int room = width - font.TextWidth(ellipsis);
  if (room < 0) return "";
  size_t end = 0;
  while (end < text.size()) {
    const size_t next = NextCharacter(text, end);
    room -= font.TextWidth(text.substr(end, next - end).c_str());
    if (room < 0) break;
    end = next;
  }
  return text.substr(0, end) + ellipsis;
}

int Font::Height() const { return impl_ ? impl_->height : 0; }

void Font::Draw(Bitmap& dest, const char* text, int x, int y, Color color) const {
  if (!impl_ || !text || !dest) return;
  BITMAP* b = dest.bmp();
  int pen = x;
  int baseline = y + impl_->ascent;
  ForEachCharacter(text, [&](char32_t ch) {
    const Glyph& g = impl_->Get(ch);
    for (int gy = 0; gy < g.h; ++gy) {
      int py = baseline - g.top + gy;
      if (py < b->ct || py >= b->cb) continue;
      for (int gx = 0; gx < g.w; ++gx) {
        int px = pen + g.left + gx;
        int a = g.coverage[gy * g.w + gx];
        // Clipped before the call, since Blend reads the pixel under the text before writing it.
        if (a && px >= b->cl && px < b->cr) Blend(b, px, py, color, a);
      }
    }
    pen += g.advance;
  });
}

void Font::DrawCentred(Bitmap& dest, const char* text, int cx, int cy, Color color) const {
  Draw(dest, text, cx - TextWidth(text) / 2, cy - Height() / 2, color);
}

}  // namespace MAS
