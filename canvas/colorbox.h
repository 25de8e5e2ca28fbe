// The swatch that shows the paint colour in single-bitmap mode; it follows
// the colour by itself, whoever changes it.
#pragma once

#include "kit/widget.h"

class colorbox : public MAS::Widget {
 public:
  void Draw(MAS::Bitmap& canvas) override;
  void MsgTick() override;

 private:
  int shown_ = -1;  // the colour last drawn
};
