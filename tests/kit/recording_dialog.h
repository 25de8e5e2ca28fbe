// A dialog that remembers every event its widgets report, with the sender's
// selection state at that moment, for tests of what widgets tell their
// dialog and when.
#pragma once

#include <vector>

#include "kit/dialog.h"

struct Reported {
  MAS::Widget* widget;
  int msg;
  bool selected;  // the sender's Selected() while the event was handled
  int value;
};

class RecordingDialog : public MAS::Dialog {
 public:
  void HandleEvent(MAS::Widget& widget, int msg, int value = 0, int extra = 0) override {
    MAS::Dialog::HandleEvent(widget, msg, value, extra);
    reported.push_back({&widget, msg, widget.Selected(), value});
  }

  int Count(const MAS::Widget& widget, int msg) const {
    int n = 0;
    for (const Reported& r : reported)
      if (r.widget == &widget && r.msg == msg) ++n;
    return n;
  }

  std::vector<Reported> Of(int msg) const {
    std::vector<Reported> found;
    for (const Reported& r : reported)
      if (r.msg == msg) found.push_back(r);
    return found;
  }

  std::vector<Reported> reported;
};
