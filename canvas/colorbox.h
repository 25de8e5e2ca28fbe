// The swatch that shows the paint colour in single-bitmap mode.
#pragma once

#include "kit/widget.h"

class colorbox : public MAS::Widget {
 public:
  void Draw(MAS::Bitmap& canvas) override;
};
