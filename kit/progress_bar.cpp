#include "kit/progress_bar.h"

#include <algorithm>

#include "kit/skin.h"

namespace MAS {

void ProgressBar::SetProgress(int done, int total) {
  if (done == done_ && total == total_) return;
  done_ = done;
  total_ = total;
  Redraw();
}

int ProgressBar::FilledWidth(int inside) const {
  if (total_ <= 0 || inside <= 0) return 0;
  // In long long: a bar hundreds of pixels wide times millions of parts
  // overflows an int.
  const long long filled = static_cast<long long>(inside) * std::clamp(done_, 0, total_) / total_;
  return static_cast<int>(filled);
}

// Sunken: the shadow along the top and left edges, the light along the
// bottom and right ones, as a field pressed into the face.
void ProgressBar::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  const int right = w() - 1, bottom = h() - 1;
  canvas.Rectfill(1, 1, right - 1, bottom - 1, s.field);
  const int filled = FilledWidth(w() - 2);
  if (filled > 0) canvas.Rectfill(1, 1, filled, bottom - 1, s.select);
  canvas.Hline(0, 0, right, s.shadow);
  canvas.Vline(0, 0, bottom, s.shadow);
  canvas.Hline(0, bottom, right, s.light);
  canvas.Vline(right, 0, bottom, s.light);
}

}  // namespace MAS
