/*
 * Drives a Scroller in a RecordingDialog with scripted mouse and keyboard input, and checks both
 * where it ends up and which EV_CHANGE values it sent on the way. A test calls Build, queues its
 * steps on script(), then calls Run, which plays them in the dialog's loop. The steps do nothing
 * until then, so positions in mid-course are captured by queued Call steps, while Changes() is
 * read after Run.
 */
#include "kit/scroller.h"

#include <gtest/gtest.h>

#include "kit/clear_screen.h"
#include "kit_session.h"
#include "reported_values.h"

namespace {

using MAS::EV_CHANGE;
using MAS::Scroller;

class ScrollerTest : public KitSession {
 protected:
  // At (100, 100): 200x10 horizontal as in the editor, or 10x200 vertical.
  void Build(bool horizontal, int total, int visible, int pos) {
    // A test that loops over cases builds the same dialog again, and without this Changes() would
    // still hold the values of the case before.
    dialog.reported.clear();
    scroller.Setup(100, 100, horizontal ? 200 : 10, horizontal ? 10 : 200, 0, 0, total, visible, pos);
    dialog.Add(backdrop);
    dialog.Add(scroller);
  }
  // A point `along` pixels from the scroller's start, in its middle.
  MAS::Point At(bool horizontal, int along) const {
    // The bar is 10 thick from 100, so 105 is its middle. An `along` below 0 or above 199 gives a
    // point off the bar, which the drags use.
    return horizontal ? MAS::Point{100 + along, 105} : MAS::Point{105, 100 + along};
  }
  // Call it after the test's own steps: the Close is queued behind them and ends Execute.
  void Run() {
    script().Call([this] { dialog.Close(); });
    dialog.Execute();
  }
  std::vector<int> Changes() const { return ReportedValues(dialog, scroller, EV_CHANGE); }

  RecordingDialog dialog;
  MAS::ClearScreen backdrop;
  Scroller scroller;
};

// Hidden while its arrow is held, the scroller never hears the release: it
// must stop repeating, and shown again, not start afresh by itself.
TEST_F(ScrollerTest, HiddenWhileAnArrowIsHeldItStopsStepping) {
  Build(true, 256, 1, 100);
  MAS::Point arrow = At(true, 3);
  script().Move(arrow.x, arrow.y).Press().Call([&] { scroller.Hide(); }).Wait(100).Call([&] {
    scroller.Unhide();
  }).Wait(100);
  Run();
  // The press itself steps once, from 100 to 99. The hundred ticks hidden and the hundred shown
  // again must add nothing, although the script never releases the button.
  EXPECT_EQ(Changes(), std::vector<int>{99});
}

struct ThumbDrag {
  bool horizontal;
  int total;
  int to;  // pixels along the bar, past one end
  // 0 past the start, total minus visible past the end: with 1 visible, 256 gives 255 and 200
  // gives 199.
  int expected;
};

TEST_F(ScrollerTest, DraggingTheThumbToEitherEndGivesZeroOrTotalMinusVisible) {
  const ThumbDrag cases[] = {
      {true, 256, -50, 0}, {true, 256, 260, 255}, {true, 200, -50, 0}, {true, 200, 260, 199},
      {false, 256, -50, 0}, {false, 256, 260, 255},
  };
  for (const ThumbDrag& c : cases) {
    SCOPED_TRACE(testing::Message() << "horizontal " << c.horizontal << " total " << c.total << " to " << c.to);
    // In the middle of the range the thumb lies in the middle of the bar.
    Build(c.horizontal, c.total, 1, (c.total - 1) / 2);
    MAS::Point from = At(c.horizontal, 100), to = At(c.horizontal, c.to);
    script().Drag(from.x, from.y, to.x, to.y);
    Run();
    EXPECT_EQ(scroller.GetPosition(), c.expected);
    ASSERT_FALSE(Changes().empty());
    // The last value reported must agree with the position, or a listener would be left with an
    // old one.
    EXPECT_EQ(Changes().back(), c.expected);
  }
}

TEST_F(ScrollerTest, TheThumbFollowsThePointerStepByStep) {
  Build(true, 256, 1, 127);
  script().Move(200, 105).Press();
  for (int x = 203; x <= 215; x += 3) script().Move(x, 300);  // far below the bar, still held
  script().Release();
  Run();
  std::vector<int> changes = Changes();
  // One report for each move, at x 203, 206, 209, 212 and 215; the press and the release add none.
  ASSERT_EQ(changes.size(), 5u);
  for (size_t i = 1; i < changes.size(); ++i) EXPECT_GT(changes[i], changes[i - 1]);
  EXPECT_EQ(changes.back(), scroller.GetPosition());
  // The pointer went only 15 pixels from the middle, so a thumb that jumped to an end would fail
  // here.
  EXPECT_LT(scroller.GetPosition(), 160);
}

struct ArrowClick {
  bool horizontal;
  int along;  // where along the bar
  int start;
  // The values reported, empty where the step is clamped at an end.
  std::vector<int> expected;
};

TEST_F(ScrollerTest, ArrowsStepByOneAndReportTheNewPosition) {
  const ArrowClick cases[] = {
      {true, 0, 10, {9}},    {true, 199, 10, {11}},  {false, 0, 10, {9}}, {false, 199, 10, {11}},
      {true, 0, 0, {}},      {true, 199, 255, {}},   // clamped: nothing changes, nothing is reported
      {true, 12, 10, {9}},   // the arrows of a thin bar are longer than it is thick
  };
  for (const ArrowClick& c : cases) {
    SCOPED_TRACE(testing::Message() << "horizontal " << c.horizontal << " at " << c.along << " from " << c.start);
    Build(c.horizontal, 256, 1, c.start);
    MAS::Point p = At(c.horizontal, c.along);
    script().Click(p.x, p.y);
    Run();
    EXPECT_EQ(Changes(), c.expected);
    // Without a report the position must still be the one the case started from.
    EXPECT_EQ(scroller.GetPosition(), c.expected.empty() ? c.start : c.expected.back());
  }
}

TEST_F(ScrollerTest, AHeldArrowRepeatsAfterAPause) {
  Build(true, 256, 1, 0);
  int after_a_moment = -1;
  // Five ticks into the hold only the step of the press itself has happened; the repeats fall into
  // the hundred ticks queued next.
  script().Move(299, 105).Press().Wait(5).Call([&] { after_a_moment = scroller.GetPosition(); });
  script().Wait(100).Release();
  Run();
  EXPECT_EQ(after_a_moment, 1);
  EXPECT_GT(scroller.GetPosition(), 20);
  // From 0 in steps of one, the number of reports equals the position reached, so no step went
  // unreported or was reported twice.
  EXPECT_EQ(static_cast<int>(Changes().size()), scroller.GetPosition());
}

TEST_F(ScrollerTest, TheTroughPagesTowardsThePointerAndStopsUnderIt) {
  Build(true, 256, 1, 0);
  int after_one_page = -1;
  script().Move(250, 105).Press().Call([&] { after_one_page = scroller.GetPosition(); });
  script().Wait(200).Release();
  Run();
  // More than the single step an arrow would give.
  EXPECT_GT(after_one_page, 1);
  // The pointer is held 150 pixels along a bar of 200, so paging has to pass the middle of the
  // range yet stop short of its end at 255.
  EXPECT_GT(scroller.GetPosition(), 128);
  EXPECT_LT(scroller.GetPosition(), 255);
}

TEST_F(ScrollerTest, SetPositionClampsAndReportsNothing) {
  Build(true, 200, 1, 0);
  script().Call([this] {
    // Out of range on either side: 500 becomes 200 - 1 = 199, and -1 becomes 0.
    scroller.SetPosition(500);
    EXPECT_EQ(scroller.GetPosition(), 199);
    scroller.SetPosition(-1);
    EXPECT_EQ(scroller.GetPosition(), 0);
    scroller.SetPosition(42);
  });
  Run();
  EXPECT_EQ(scroller.GetPosition(), 42);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(ScrollerTest, ADisabledScrollerIgnoresTheMouse) {
  Build(true, 256, 1, 10);
  scroller.Disable();
  script().Click(299, 105).Drag(200, 105, 300, 105);
  Run();
  EXPECT_EQ(scroller.GetPosition(), 10);
  EXPECT_TRUE(Changes().empty());
}

}  // namespace

namespace {

TEST_F(ScrollerTest, KeysStepPageAndJumpToTheEnds) {
  Build(true, 256, 1, 10);
  script().Key(KEY_RIGHT).Key(KEY_LEFT).Key(KEY_LEFT).Key(KEY_PGDN).Key(KEY_END).Key(KEY_DOWN).Key(KEY_HOME);
  Run();
  // Seven keys give six values: Page Down goes a page of 25, from 9 to 34, and Down at 255 is
  // clamped and so reports nothing.
  EXPECT_EQ(Changes(), (std::vector<int>{11, 10, 9, 34, 255, 0}));
}

}  // namespace
