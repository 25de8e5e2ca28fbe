// A window for choosing a colour with three sliders, red, green and blue
// from 0 to 255, each with its value beside it, and a swatch of the colour
// they make.
#pragma once

#include "kit/button.h"
#include "kit/label.h"
#include "kit/pictures/color.h"
#include "kit/slider.h"
#include "kit/window.h"

namespace MAS {

class ColorSelect : public Window {
 public:
  ColorSelect(const char* title, Color start);

  // The colour chosen with OK; Color(-1), which tests false, when the
  // selector was cancelled or closed.
  Color Popup(Dialog* parent, int x = KEEP, int y = KEEP);

  void HandleEvent(Widget& widget, int msg, int value = 0, int extra = 0) override;

 private:
  class Swatch : public Widget {
   public:
    void Draw(Bitmap& canvas) override;
    Color color;
  };

  Color Mixed() const;
  void ShowColor();

  Label names_[3];
  Slider sliders_[3];
  Label values_[3];
  Swatch swatch_;
  Button ok_, cancel_;
};

}  // namespace MAS
