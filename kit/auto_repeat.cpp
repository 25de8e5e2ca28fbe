/*
 * Turns fixed times into tick counts at the current rate.
 */
#include "kit/auto_repeat.h"

#include <algorithm>

#include "kit/install.h"

namespace MAS {

namespace {

constexpr int kDelayMs = 400;
constexpr int kRepeatsPerSecond = 20;

}  // namespace

bool AutoRepeat::Tick() {
  if (!running_) return false;
  ++held_ticks_;
  int fps = CurrentSettings().logic_fps;
  int delay = std::max(1, fps * kDelayMs / 1000);
  // At least 1, or the modulo would divide by zero below 20 fps.
  int interval = std::max(1, fps / kRepeatsPerSecond);
  // At 50 fps: ticks 20, 22, 24.
  return held_ticks_ >= delay && (held_ticks_ - delay) % interval == 0;
}

}  // namespace MAS
