// Telling a double click from two single ones, the same way in every widget
// that knows one: the second press comes within kDoubleClickMs of the first,
// no more than kDoubleClickSlack pixels away from it, on the same thing (a
// list entry, say). Time is the driver's clock, so a double click does not
// depend on the tick rate, and scripted sessions replay it exactly.
#pragma once

#include "kit/widget.h"

namespace MAS {

class DoubleClick {
 public:
  static constexpr long long kDoubleClickMs = 400;
  static constexpr int kDoubleClickSlack = 4;

  // Counts a press at `where` on `target`; true when it is the second press
  // of a double click. A third press starts over rather than making another.
  bool Press(Point where, int target = 0);
  // The next press is a first one: what lay under the pointer changed.
  void Forget() { armed_ = false; }

 private:
  bool armed_ = false;  // the last press may be the first of a double click
  Point where_;
  int target_ = 0;
  long long when_ = 0;
};

}  // namespace MAS
