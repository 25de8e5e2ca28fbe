#include "kit/panel.h"

#include <allegro.h>

#include <mutex>

#include "kit/pictures/allegro_stretch.h"
#include "kit/skin.h"

namespace MAS {

void Panel::SetBitmap(const char* skin_bitmap_name) {
  bitmap_name_ = skin_bitmap_name ? skin_bitmap_name : "";
  Redraw();
}

void Panel::Draw(Bitmap& canvas) {
  const Bitmap* frame = bitmap_name_.empty() ? nullptr : skin().GetBitmap(bitmap_name_);
  if (frame)
    DrawNinePatch(*frame, canvas);
  else
    DrawGroove(canvas);
}

void Panel::DrawNinePatch(const Bitmap& frame, Bitmap& canvas) const {
  // Source columns and rows: corner, stretched middle, corner.
  const int corner_w = frame.w() / 3, corner_h = frame.h() / 3;
  const int src_x[] = {0, corner_w, frame.w() - corner_w};
  const int src_w[] = {corner_w, frame.w() - 2 * corner_w, corner_w};
  const int src_y[] = {0, corner_h, frame.h() - corner_h};
  const int src_h[] = {corner_h, frame.h() - 2 * corner_h, corner_h};
  const int dst_x[] = {0, corner_w, w() - corner_w};
  const int dst_w[] = {corner_w, w() - 2 * corner_w, corner_w};
  const int dst_y[] = {0, corner_h, h() - corner_h};
  const int dst_h[] = {corner_h, h() - 2 * corner_h, corner_h};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (dst_w[col] <= 0 || dst_h[row] <= 0 || src_w[col] <= 0 || src_h[row] <= 0) continue;
      const std::lock_guard<std::mutex> stretching(AllegroStretchLock());
      masked_stretch_blit(frame.bmp(), canvas.bmp(), src_x[col], src_y[row], src_w[col], src_h[row], dst_x[col],
                          dst_y[row], dst_w[col], dst_h[row]);
    }
}

// Lit from the top left: a dark line with a light one just inside it at the
// top and left, and just outside it at the bottom and right.
void Panel::DrawGroove(Bitmap& canvas) const {
  const Skin& s = skin();
  const int right = w() - 1, bottom = h() - 1;
  canvas.Rect(1, 1, right, bottom, s.light);
  canvas.Rect(0, 0, right - 1, bottom - 1, s.shadow);
}

}  // namespace MAS
