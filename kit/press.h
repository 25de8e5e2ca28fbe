// The one press behaviour shared by everything that is clicked: buttons,
// check boxes, radio buttons, arrows of spin boxes and scrollers.
//
//   tick / event          held   hovered   returns from Release()
//   press inside          true   true      -
//   drag outside          true   false     -
//   release inside        false  -         true  (a click)
//   release outside       false  -         false (cancelled)
#pragma once

namespace MAS {

class Press {
 public:
  void Begin(bool inside) { held_ = inside; hovered_ = inside; }
  void Track(bool inside) { hovered_ = held_ && inside; }
  bool Release(bool inside) {
    bool click = held_ && inside;
    held_ = hovered_ = false;
    return click;
  }
  void Cancel() { held_ = hovered_ = false; }
  // Drawn pushed in: held and over the widget.
  bool Down() const { return held_ && hovered_; }

 private:
  bool held_ = false;
  bool hovered_ = false;
};

}  // namespace MAS
