// One choice of a group: selecting a radio button deselects every other
// radio button of the same group in the same dialog. A click or Space while
// it has the focus selects it and then reports EV_ACTIVATE; Select() from
// the program does the same to the group but reports nothing.
#pragma once

#include "kit/check_box.h"

namespace MAS {

class RadioButton : public CheckBox {
 public:
  using CheckBox::Setup;
  void Setup(int x, int y, int w, int h, int key, int flags, const char* text, int group);
  int Group() const { return group_; }

  void Select() override;
  void Draw(Bitmap& canvas) override;

 protected:
  void Activate() override;

 private:
  int group_ = 0;
};

}  // namespace MAS
