// The background of a root dialog: it covers the dialog's whole client area
// with the skin's background colour. It takes its size from the dialog when
// the dialog starts running, so it is set up without a rectangle.
#pragma once

#include "kit/widget.h"

namespace MAS {

class ClearScreen : public Widget {
 public:
  void MsgStart() override;
  void Draw(Bitmap& canvas) override;
};

}  // namespace MAS
