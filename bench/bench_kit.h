// The kit on the headless driver at 640x480, 32 bits, installed once for
// the whole benchmark run and shut down when it ends (the benchmarks' main
// is here).
#pragma once

#include "kit/headless.h"

// The headless driver, whose clock can be made to follow the work done
// rather than the ticks: paced, a tick lasts as long as the thread worked
// since the last one, and at least a tick's length, as under the real
// driver, which sleeps to the next tick but never makes up for a slow one.
// A machine shared with others then plays as if the program had a core of
// its own.
class PacedDriver : public MAS::HeadlessDriver {
 public:
  void Pace(bool on);
  MAS::Input NextTick(const char* waiting_dialog) override;
  long long Milliseconds() const override;

 private:
  bool paced_ = false;
  double clock_ = 0;     // seconds since pacing began
  double workedat_ = 0;  // the thread's processor time when the last tick began
};

PacedDriver& Kit();
