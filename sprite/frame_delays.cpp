#include "sprite/frame_delays.h"

#include <cmath>

std::vector<int> gifdelays(int count, double fps) {
  std::vector<int> delays;
  long long shown = 0;  // centiseconds, the total of the delays so far
  for (int k = 1; k <= count; ++k) {
    const long long due = std::llround(k * 100.0 / fps);
    delays.push_back(static_cast<int>(due - shown));
    shown = due;
  }
  return delays;
}
