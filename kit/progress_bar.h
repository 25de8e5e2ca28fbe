// A bar that shows how far a long job has come: a sunken field filled from
// the left in proportion to the part done, in the skin's colours.
#pragma once

#include "kit/widget.h"

namespace MAS {

class ProgressBar : public Widget {
 public:
  // `done` of `total` parts; the bar is empty while total is 0 or less, and
  // full once done reaches total.
  void SetProgress(int done, int total);
  int Done() const { return done_; }
  int Total() const { return total_; }

  void Draw(Bitmap& canvas) override;

 private:
  // How many of the `inside` pixels between the edges are filled.
  int FilledWidth(int inside) const;

  int done_ = 0;
  int total_ = 0;
};

}  // namespace MAS
