// One line of left-aligned text. A label is always exactly as large as its
// text in the skin's font, whatever size it is given, so that a layout only
// places it. Its background is whatever lies beneath it.
#pragma once

#include "kit/widget.h"

namespace MAS {

class Label : public Widget {
 public:
  using Widget::Setup;
  void Setup(int x, int y, int w, int h, int key, int flags, const char* text);

  void SetText(const char* text) override;
  void Draw(Bitmap& canvas) override;
  void UpdateSize() override;

 private:
  void FitText();
};

}  // namespace MAS
