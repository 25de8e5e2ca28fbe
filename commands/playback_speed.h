// View > "Playback speed...": a small window with the frames per second in a
// spin box, 1 to 60. OK, or Enter, keeps the choice in allegro.cfg for
// playback from then on; Cancel, Escape or the close box change nothing.
#pragma once

#include "kit/button.h"
#include "kit/label.h"
#include "kit/spin_box.h"
#include "kit/window.h"

class SpeedWindow : public MAS::Window {
 public:
  MAS::Label fpslabel;
  MAS::SpinBox fpsbox;
  MAS::Button okbutton;
  MAS::Button cancelbutton;

  SpeedWindow();
  bool MsgClose() override;
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;
};

void chooseplaybackspeed();
