// A titled frame around related controls. The title sits in a gap of the
// frame's top line; inside, the group shows whatever lies beneath it.
#pragma once

#include "kit/widget.h"

namespace MAS {

class GroupBox : public Widget {
 public:
  using Widget::Setup;
  void Setup(int x, int y, int w, int h, int key, int flags, const char* title);

  void Draw(Bitmap& canvas) override;
};

}  // namespace MAS
