// A box that is ticked or not, with its caption to the right. A click or
// Space while it has the focus flips D_SELECTED and then reports
// EV_ACTIVATE, so the dialog already reads the new state.
#pragma once

#include "kit/button.h"

namespace MAS {

class CheckBox : public Button {
 public:
  void Draw(Bitmap& canvas) override;
  bool MsgChar(Key key) override;

 protected:
  void Activate() override;

  // Where the box (or a radio button's disc) sits: a square at the left,
  // centred vertically, and where the caption starts.
  int MarkSize() const;
  int MarkX() const { return 2; }
  int MarkY() const { return (h() - MarkSize()) / 2; }
  void DrawCaption(Bitmap& canvas) const;

  // The colours of the box or disc in the widget's present state.
  struct MarkColors {
    Color fill;
    Color border;
    Color tick;
  };
  MarkColors GetMarkColors() const;

 private:
  void DrawTick(Bitmap& canvas, Color color) const;
};

}  // namespace MAS
