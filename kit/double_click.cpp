/*
 * Compares each press with the stored one by target, time and distance; a completed pair disarms,
 * so three quick presses give false, true, false.
 */
#include "kit/double_click.h"

#include <cstdlib>

#include "kit/driver.h"

namespace MAS {

bool DoubleClick::Press(Point where, int target) {
  long long now = CurrentDriver().Milliseconds();
  bool second = armed_ && target == target_ && now - when_ <= kDoubleClickMs &&
                std::abs(where.x - where_.x) <= kDoubleClickSlack && std::abs(where.y - where_.y) <= kDoubleClickSlack;
  armed_ = !second;
  where_ = where;
  target_ = target;
  when_ = now;
  return second;
}

}  // namespace MAS
