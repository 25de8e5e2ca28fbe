/*
 * Turns a plain list into a table by walking columns_ from the left edge and adding up widths,
 * once for the titles and once for every row. Each cell's text is drawn under a temporary clip, so
 * a long text stops at its column's edge.
 */
#include "kit/list_box_ex.h"

#include <allegro.h>

#include <algorithm>

#include "kit/skin.h"

namespace MAS {

namespace {

constexpr int kTextIndent = 2;

// Narrows the bitmap's clipping to the columns [left, right) for as long
// as it lives.
class ClipColumns {
 public:
  ClipColumns(Bitmap& canvas, int left, int right)
      : bmp_(canvas.bmp()), cl_(bmp_->cl), ct_(bmp_->ct), cr_(bmp_->cr), cb_(bmp_->cb) {
    // Allegro's cr and cb lie one past the last pixel, while its clip calls take inclusive
    // corners, hence the - 1 here and in the destructor.
    add_clip_rect(bmp_, left, ct_, right - 1, cb_ - 1);
  }
  ~ClipColumns() { set_clip_rect(bmp_, cl_, ct_, cr_ - 1, cb_ - 1); }

 private:
  BITMAP* bmp_;
  int cl_, ct_, cr_, cb_;
};

}  // namespace

void ListBoxEx::AddColumn(const char* title, int width) {
  columns_.push_back({title ? title : "", std::max(0, width)});
  UpdateSize();
  Redraw();
}

int ListBoxEx::HeaderHeight() const { return columns_.empty() ? 0 : RowHeight() + 2; }

void ListBoxEx::DrawHeader(Bitmap& canvas, int right) const {
  if (columns_.empty()) return;
  const Skin& s = skin();
  int bottom = HeaderHeight();
  canvas.Rectfill(1, 1, right - 1, bottom, s.face);
  canvas.Hline(1, bottom, right - 1, s.shadow);
  int x = 1;
  for (const Column& c : columns_) {
    {
      ClipColumns clip(canvas, x, std::min(x + c.width, right));
      s.font.Draw(canvas, c.title.c_str(), x + kTextIndent, 2, Disabled() ? s.text_disabled : s.text);
    }
    x += c.width;
    // The separator takes the column's own last pixel: a first column 40 wide spans 1 to 40 and
    // has its line at 40.
    canvas.Vline(x - 1, 1, bottom, s.shadow);
  }
}

void ListBoxEx::DrawEntry(Bitmap& canvas, const ListItem& item, int left, int top, int right, Color color) const {
  if (columns_.empty()) {
    ListBox::DrawEntry(canvas, item, left, top, right, color);
    return;
  }
  int x = left;
  for (size_t i = 0; i < columns_.size() && x < right; ++i) {
    ClipColumns clip(canvas, x, std::min(x + columns_[i].width, right));
    skin().font.Draw(canvas, item.GetText(static_cast<int>(i)), x + kTextIndent, top, color);
    x += columns_[i].width;
  }
}

}  // namespace MAS
