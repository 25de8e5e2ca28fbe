#include "kit/arrow.h"

#include <algorithm>

#include "kit/skin.h"

namespace MAS {

void DrawArrowButton(Bitmap& canvas, int x, int y, int w, int h, Arrow arrow, bool pushed, bool enabled,
                     const Skin& skin) {
  if (w <= 0 || h <= 0) return;
  canvas.Rectfill(x, y, x + w - 1, y + h - 1, pushed ? skin.shadow : skin.face);
  canvas.Rect(x, y, x + w - 1, y + h - 1, skin.shadow);
  Color ink = !enabled ? skin.text_disabled : pushed ? skin.light : skin.text;
  // Drawn row by row so that small triangles stay crisp: `depth` rows, each
  // two pixels wider than the one before.
  int depth = std::clamp(std::min(w, h) * 3 / 10, 2, 5);
  int cx = x + (w - 1) / 2, cy = y + (h - 1) / 2;
  for (int i = 0; i < depth; ++i) {
    int tip = i - depth / 2;  // from the tip's row to the base's
    switch (arrow) {
      case Arrow::UP:
        canvas.Hline(cx - i, cy + tip, cx + i, ink);
        break;
      case Arrow::DOWN:
        canvas.Hline(cx - i, cy - tip, cx + i, ink);
        break;
      case Arrow::LEFT:
        canvas.Vline(cx + tip, cy - i, cy + i, ink);
        break;
      case Arrow::RIGHT:
        canvas.Vline(cx - tip, cy - i, cy + i, ink);
        break;
    }
  }
}

}  // namespace MAS
