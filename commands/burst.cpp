/*
 * Times presses by the driver's millisecond clock; ending a burst closes the history's open step.
 */
#include "commands/burst.h"

#include "document/session.h"
#include "kit/driver.h"

namespace {

// This file's part of the session.
Session::Burst& burst = session.burst;

long long now() { return MAS::CurrentDriver().Milliseconds(); }

}  // namespace

void continueburst() {
  burst.going = true;
  burst.lastpress = now();
}

// After a press at 5000 this holds through 5999; at 6000 the difference is 1000 and the burst has
// lapsed.
bool bursting() { return burst.going && now() - burst.lastpress < kBurstPause; }

void endburst() {
  if (!burst.going) return;
  burst.going = false;
  session.history.close();
}
