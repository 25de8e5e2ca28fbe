// The mouse wheel over the widgets that hold a value: each notch steps the
// one under the pointer, and reports it as its own arrows or keys would.
#include <gtest/gtest.h>

#include <vector>

#include "kit/scroller.h"
#include "kit/slider.h"
#include "kit/spin_box.h"
#include "kit_session.h"
#include "recording_dialog.h"
#include "reported_values.h"

namespace {

class WheelTest : public KitSession {};

TEST_F(WheelTest, EachNotchStepsTheWidgetUnderThePointer) {
  MAS::SpinBox spin_box;
  MAS::Slider slider;
  MAS::Scroller scroller;
  const struct {
    const char* name;
    MAS::Widget& widget;
    std::vector<int> notches;
    std::vector<int> reported;
  } cases[] = {
      // One signed step per notch, as the arrows report them.
      {"spin box", spin_box, {1, 2, -1}, {1, 1, 1, -1}},
      {"slider", slider, {1, 3, -2}, {51, 54, 52}},
      // Away from the user scrolls back, as in a list.
      {"scroller", scroller, {1, -3}, {49, 52}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    spin_box.Setup(100, 100, 120, 20, 0, 0, 0, 100, 50, 1);
    slider.Setup(100, 100, 120, 20, 0, 0, 0, 100, 50);
    scroller.Setup(100, 100, 120, 20, 0, 0, 110, 10, 50);
    RecordingDialog dialog;
    dialog.Add(c.widget);
    script().Move(300, 300).Wheel(5).Move(160, 110);
    for (int n : c.notches) script().Wheel(n);
    script().Call([&] { dialog.Close(); });
    dialog.Execute();
    EXPECT_EQ(ReportedValues(dialog, c.widget, MAS::EV_CHANGE), c.reported);
    dialog.Remove(c.widget);
  }
}

}  // namespace
