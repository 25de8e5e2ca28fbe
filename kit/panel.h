// A frame that groups controls without a title. With a skin bitmap chosen by
// name (e.g. "PANEL_GROOVE") the panel draws it over its whole area, cut in
// thirds like a nine-patch: the corners as they are, the edges and the
// middle stretched, the mask colour left out. Without one it draws a groove
// in the skin's colours. Inside, it shows whatever lies beneath it.
#pragma once

#include <string>

#include "kit/widget.h"

namespace MAS {

class Panel : public Widget {
 public:
  void SetBitmap(const char* skin_bitmap_name);
  void Draw(Bitmap& canvas) override;

 private:
  void DrawNinePatch(const Bitmap& frame, Bitmap& canvas) const;
  void DrawGroove(Bitmap& canvas) const;

  std::string bitmap_name_;
};

}  // namespace MAS
