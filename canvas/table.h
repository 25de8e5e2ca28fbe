// The canvas: the 400 x 300 widget in the middle of the main window that
// shows the current frame.
#pragma once

#include "kit/widget.h"

class table : public MAS::Widget {
 public:
  bool inside = false;  // the current left press began inside the canvas
};
