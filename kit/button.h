// A push button: a caption centred on a flat face. A click (press and
// release over the button) or Space or Enter while it has the focus
// activates it: it reports EV_ACTIVATE, and with D_EXIT its dialog closes.
// Check boxes and radio buttons are buttons that keep a state.
#pragma once

#include "kit/press.h"
#include "kit/widget.h"

namespace MAS {

class Button : public Widget {
 public:
  using Widget::Setup;
  void Setup(int x, int y, int w, int h, int key, int flags, const char* text);

  void Draw(Bitmap& canvas) override;
  void MsgLPress() override;
  void MsgLRelease() override;
  void MsgMousemove(Point p) override;
  void MsgLostcapture() override;
  void MsgGotmouse() override;
  void MsgLostmouse() override;
  bool MsgWantfocus() override { return true; }
  bool MsgChar(Key key) override;

 protected:
  // What a click or an activation key does.
  virtual void Activate();
  // Drawn pushed in: held down by the mouse with the pointer over it.
  bool Pushed() const { return press_.Down() && !Disabled(); }

 private:
  // Whether the dialog's pointer lies over this widget.
  bool PointerInside() const;

  Press press_;
};

}  // namespace MAS
