// A session with a running root dialog to pop windows up over, as an
// application's event handler does: the root has a plain backdrop (so
// uncovered areas show a known colour) and counts its ticks.
#pragma once

#include <functional>

#include "kit/dialog.h"
#include "kit/skin.h"
#include "kit_session.h"

class Backdrop : public MAS::Widget {
 public:
  void Draw(MAS::Bitmap& canvas) override { canvas.Clear(skin().back); }
  void MsgTick() override { ++ticks; }
  int ticks = 0;
};

class PopupSession : public KitSession {
 protected:
  void SetUp() override {
    KitSession::SetUp();
    backdrop_.Setup(0, 0, 640, 480);
    root_.Add(backdrop_);
  }

  // Queues `popup` to run inside the root's loop, which closes when it
  // returns; the steps queued after this call are played to what it pops up.
  void PopupFromRoot(std::function<void()> popup) {
    script().Call([this, popup] {
      popup();
      root_.Close();
    });
  }

  void Run() { root_.Execute(); }

  // Queues a click on the middle of a widget of a popup, found when the
  // steps queued before have run (a popup lays itself out when it opens).
  // The click goes to the end of the script, so queue it last.
  void ClickOn(const MAS::Widget& widget) {
    script().Call([this, &widget] {
      const MAS::Dialog* d = widget.GetParent();
      script().Click(d->ScreenX(widget) + widget.w() / 2, d->ScreenY(widget) + widget.h() / 2);
    });
  }

  // The back colour is what the backdrop shows where no window is.
  bool ShowsBack(int x, int y) const { return ShowsColor(x, y, MAS::TheSkin().back); }
  bool ShowsTitle(int x, int y) const { return ShowsColor(x, y, MAS::TheSkin().title); }
  bool ShowsColor(int x, int y, MAS::Color c) const {
    return ShownR(x, y) == c.r() && ShownG(x, y) == c.g() && ShownB(x, y) == c.b();
  }

  MAS::Dialog root_;
  Backdrop backdrop_;
};
