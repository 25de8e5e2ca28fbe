// The base of scrollers and sliders: widgets laid out along their longer
// side, horizontal when at least as wide as tall and vertical otherwise.
// Their parts are measured along that side and across it, so one piece of
// arithmetic serves both orientations.
#pragma once

#include "kit/widget.h"

namespace MAS {

class OrientedWidget : public Widget {
 protected:
  bool Horizontal() const { return w() >= h(); }
  // A point's distance along the widget: from the left, or from the top.
  int Along(Point p) const { return Horizontal() ? p.x : p.y; }
  int Length() const { return Horizontal() ? w() : h(); }
  int Thickness() const { return Horizontal() ? h() : w(); }
};

}  // namespace MAS
