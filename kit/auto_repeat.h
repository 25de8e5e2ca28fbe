// Held arrows act once when pressed, then, after a pause, again and again
// for as long as they stay held. Counted in logic ticks, paced in real time
// whatever the tick rate.
#pragma once

namespace MAS {

class AutoRepeat {
 public:
  void Start() {
    held_ticks_ = 0;
    running_ = true;
  }
  void Stop() { running_ = false; }
  // Counts one tick of holding; true when the held control should act again.
  bool Tick();

 private:
  int held_ticks_ = 0;
  bool running_ = false;
};

}  // namespace MAS
