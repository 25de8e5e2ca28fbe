// The two windows the object list's menu opens on the selected object:
// "Pivot..." places the point it turns about, in its picture's pixels, and
// "Parent..." hangs it on another object or on none. Either keeps every
// picture where it is in every frame, and is one undoable step; Enter
// applies, Escape and the close box change nothing.
#pragma once

#include "kit/button.h"
#include "kit/label.h"
#include "kit/list_box.h"
#include "kit/spin_box.h"
#include "kit/window.h"

class PivotWindow : public MAS::Window {
 public:
  PivotWindow();
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;
  // Enter applies whichever box has the focus, with the number typed there.
  bool MsgShortcut(MAS::Key key) override;

  MAS::Label xlabel;
  MAS::SpinBox xspin;
  MAS::Label ylabel;
  MAS::SpinBox yspin;
  MAS::Button okbutton;
  MAS::Button cancelbutton;
};

class ParentWindow : public MAS::Window {
 public:
  ParentWindow();
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;

  // The object each entry of the list names; kNoParent for "(none)".
  std::vector<int> choices;
  MAS::ListBox parentlist;
  MAS::Button okbutton;
  MAS::Button cancelbutton;
};

// Pop the windows up over the main one for the selected object.
void openpivotwindow();
void openparentwindow();
