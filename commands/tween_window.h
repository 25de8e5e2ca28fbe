// The Tween window: whether to tween the selected object or every object,
// and along which easing. It opens showing the last choice confirmed with
// OK, which allegro.cfg's [cutout] section keeps from one run to the next.
#pragma once

#include "kit/button.h"
#include "kit/group_box.h"
#include "kit/radio_button.h"
#include "kit/window.h"
#include "sprite/tween.h"

class TweenWindow : public MAS::Window {
 public:
  TweenWindow();
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;

  bool everyobject() const { return everyradio.Selected(); }
  Easing easing() const;

  MAS::GroupBox objectsbox;
  MAS::RadioButton selectedradio;
  MAS::RadioButton everyradio;
  MAS::GroupBox easingbox;
  MAS::RadioButton easingradios[4];  // by Easing: linear, ease in, ease out, ease in-out
  MAS::Button okbutton;
  MAS::Button cancelbutton;
};

// Pops the window up over the main one; OK keeps the choice and tweens with
// it (commands/tween_commands.h), Cancel, Escape and the close box do
// nothing.
void opentweenwindow();
