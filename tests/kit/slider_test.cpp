#include "kit/slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "kit/button.h"
#include "kit/clear_screen.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "reported_values.h"
#include "rgb.h"

namespace {

using MAS::EV_CHANGE;
using MAS::Slider;

class SliderTest : public KitSession {
 protected:
  // A 90x10 horizontal slider at (100, 100), or 10x90 vertical, 0..255.
  void Build(bool horizontal, double pos = 0) {
    if (horizontal)
      slider.Setup(100, 100, 90, 10, 0, 0, 0, 255, pos);
    else
      slider.Setup(100, 100, 10, 90, 0, 0, 0, 255, pos);
    dialog.Add(backdrop);
    dialog.Add(slider);
  }
  void Run() {
    script().Call([this] { dialog.Close(); });
    dialog.Execute();
  }

  RecordingDialog dialog;
  MAS::ClearScreen backdrop;
  Slider slider;
};

struct TrackClick {
  bool horizontal;
  int x, y;  // relative to the slider
  double expected;
};

TEST_F(SliderTest, ClickingTheTrackEndsGivesTheRangeEndsWithTheMaximumAtTheTopWhenVertical) {
  const TrackClick cases[] = {
      {true, 0, 5, 0},   {true, 89, 5, 255},  // horizontal: minimum left
      {false, 5, 0, 255}, {false, 5, 89, 0},  // vertical: maximum at the top
  };
  for (const TrackClick& c : cases) {
    SCOPED_TRACE(testing::Message() << "horizontal " << c.horizontal << " at " << c.x << "," << c.y);
    dialog.reported.clear();
    Build(c.horizontal, 100);
    script().Click(100 + c.x, 100 + c.y);
    Run();
    EXPECT_EQ(slider.GetPosition(), c.expected);
    EXPECT_EQ(ReportedValues(dialog, slider, EV_CHANGE), std::vector<int>{static_cast<int>(c.expected)});
  }
}

TEST_F(SliderTest, DraggingFollowsThePointerOutsideTheSliderAndClampsAtTheEnds) {
  Build(true, 0);
  // Grab the handle at its left end and drag it past both ends in turn.
  script().Move(101, 105).Press().Move(130, 105).Move(160, 150).Move(400, 300);
  script().Call([this] { EXPECT_EQ(slider.GetPosition(), 255); });
  script().Move(0, 105).Release();
  Run();
  EXPECT_EQ(slider.GetPosition(), 0);
  std::vector<int> values = ReportedValues(dialog, slider, EV_CHANGE);
  ASSERT_EQ(values.size(), 4u);
  EXPECT_GT(values[0], 0);
  EXPECT_GT(values[1], values[0]);  // followed the pointer below the slider
  EXPECT_EQ(values[2], 255);
  EXPECT_EQ(values[3], 0);
}

TEST_F(SliderTest, EveryPositionOfADragIsAWholeStep) {
  Build(false, 0);
  script().Move(105, 189).Press();
  for (int y = 186; y >= 100; y -= 7)
    script().Move(105, y).Call([this] { EXPECT_EQ(slider.GetPosition(), std::round(slider.GetPosition())); });
  script().Release();
  Run();
  EXPECT_EQ(ReportedValues(dialog, slider, EV_CHANGE).size(), 13u);
}

TEST_F(SliderTest, SetPositionClampsAndReportsNothing) {
  Build(true, 0);
  script().Call([this] {
    slider.SetPosition(300);
    EXPECT_EQ(slider.GetPosition(), 255);
    slider.SetPosition(-4);
    EXPECT_EQ(slider.GetPosition(), 0);
    slider.SetPosition(17);
  });
  Run();
  EXPECT_EQ(slider.GetPosition(), 17);
  EXPECT_TRUE(ReportedValues(dialog, slider, EV_CHANGE).empty());
}

TEST_F(SliderTest, ASetupPositionOutsideTheRangeIsClamped) {
  Slider s;
  s.Setup(0, 0, 90, 10, 0, 0, 0, 255, 999);
  EXPECT_EQ(s.GetPosition(), 255);
}

TEST_F(SliderTest, TheHandleIsDrawnWhereThePositionIs) {
  Build(true, 0);
  script().Wait(1);
  Run();
  // The groove left of the handle is filled with the selection colour only
  // up to the handle: at position 0 the right half shows the field.
  const MAS::Skin& s = MAS::TheSkin();
  EXPECT_EQ(ShownR(170, 104), s.field.r());
  slider.SetPosition(255);
  script().Wait(1);
  Run();
  EXPECT_EQ(ShownR(120, 104), s.select.r());
  EXPECT_EQ(ShownB(120, 104), s.select.b());
}

// The focus shows as a second ring inside the handle's outline, in the
// selection colour; without the focus the handle's face shows there.
TEST_F(SliderTest, TheFocusRingsTheHandle) {
  const MAS::Skin& s = MAS::TheSkin();
  Build(true, 0);
  MAS::Button other;  // Tab takes the focus there
  other.Setup(300, 300, 60, 20, 0, 0, "Other");
  dialog.Add(other);
  // The handle's outline runs along 100, 100; the ring inside it one pixel in.
  script().Wait(1).Call([&] { EXPECT_EQ(PixelAt(driver().Shown(), 101, 101), Of(s.select)); });
  script().Key(KEY_TAB).Wait(1).Call([&] { EXPECT_EQ(PixelAt(driver().Shown(), 101, 101), Of(s.face)); });
  Run();
}

}  // namespace

namespace {

struct KeySteps {
  bool horizontal;
  std::vector<int> keys;
  std::vector<int> reported;
};

TEST_F(SliderTest, KeysStepTowardsTheEndsTheirArrowsPointTo) {
  const KeySteps cases[] = {
      {true, {KEY_RIGHT, KEY_RIGHT, KEY_LEFT}, {101, 102, 101}},
      {false, {KEY_UP, KEY_DOWN, KEY_DOWN}, {101, 100, 99}},  // maximum at the top
      {true, {KEY_PGUP, KEY_PGDN, KEY_END, KEY_RIGHT, KEY_HOME}, {126, 100, 255, 0}},
  };
  for (const KeySteps& c : cases) {
    SCOPED_TRACE(testing::Message() << "horizontal " << c.horizontal << ", first key " << c.keys[0]);
    dialog.reported.clear();
    Build(c.horizontal, 100);
    for (int k : c.keys) script().Key(k);
    Run();
    EXPECT_EQ(ReportedValues(dialog, slider, EV_CHANGE), c.reported);
  }
}

}  // namespace
