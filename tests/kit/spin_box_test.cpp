/*
 * Drives a number box with scripted mouse and keyboard input inside a running dialog, then checks
 * its position, its text and the change events the dialog recorded. A test builds the box, queues
 * its input, and only then runs the dialog, which plays the queue. A change event carries a signed
 * amount, not the new position: the step for an arrow, the difference from the old position for a
 * typed number.
 */
#include "kit/spin_box.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "kit/clear_screen.h"
#include "kit_session.h"
#include "reported_values.h"

namespace {

using MAS::EV_CHANGE;
using MAS::SpinBox;

// The characters Allegro's keyboard sends with these keys.
constexpr int kBackspaceAscii = 8, kDeleteAscii = 127, kEnterAscii = 13;

// Points on the editor's 65x20 box at (100, 100): the arrows are at its
// right end, the up arrow over the down arrow.
constexpr int kUpX = 162, kUpY = 103;
constexpr int kDownX = 162, kDownY = 116;
// The box covers x 100 to 164, so this point lies in the text, well left of the arrows.
constexpr int kFieldX = 110, kFieldY = 110;

class SpinBoxTest : public KitSession {
 protected:
  // Starts by emptying the record, so a test that loops over cases sees only the events of the
  // current one.
  void Build(double min, double max, double pos, double step) {
    dialog.reported.clear();
    box.Setup(100, 100, 65, 20, 0, 0, min, max, pos, step);
    dialog.Add(backdrop);
    dialog.Add(box);
  }
  // Queues the closing call behind all other input and then blocks in Execute, so everything a
  // test wants played must be queued before this.
  void Run() {
    script().Call([this] { dialog.Close(); });
    dialog.Execute();
  }
  std::vector<int> Changes() const { return ReportedValues(dialog, box, EV_CHANGE); }

  RecordingDialog dialog;
  MAS::ClearScreen backdrop;
  SpinBox box;
};

// An empty reported list means that the click must send no event at all.
struct ArrowStep {
  double min, max, pos, step;
  bool up;
  double expected;
  std::vector<int> reported;
};

TEST_F(SpinBoxTest, ArrowsStepWithinTheRangeAndReportTheSignedStep) {
  // At 8 with step 5 and maximum 10, the sum 13 is cut to 10, yet the event says 5, not the 2
  // really moved. At a limit nothing moves and nothing is sent. A step of 1e10 does not fit an
  // int, so the event holds the nearest int limit.
  const ArrowStep cases[] = {
      {-999999, 999999, 0, 1, true, 1, {1}},
      {-999999, 999999, 0, 1, false, -1, {-1}},
      {0, 100, 10, 5, true, 15, {5}},
      {0, 100, 10, 5, false, 5, {-5}},
      {0, 10, 8, 5, true, 10, {5}},  // clamped, yet a step
      {-999999, 999999, 999999, 1, true, 999999, {}},
      {-999999, 999999, -999999, 1, false, -999999, {}},
      {-1e12, 1e12, 0, 1e10, true, 1e10, {INT_MAX}},  // a step beyond int
      {-1e12, 1e12, 0, 1e10, false, -1e10, {INT_MIN}},
  };
  for (const ArrowStep& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << (c.up ? " up" : " down") << " by " << c.step);
    Build(c.min, c.max, c.pos, c.step);
    script().Click(c.up ? kUpX : kDownX, c.up ? kUpY : kDownY);
    Run();
    EXPECT_EQ(box.GetPosition(), c.expected);
    EXPECT_EQ(Changes(), c.reported);
  }
}

TEST_F(SpinBoxTest, AHeldArrowRepeatsAfterAPause) {
  Build(-999999, 999999, 0, 1);
  double after_a_moment = 0;
  // The press itself makes the first step; the short wait ends before repeating begins, so exactly
  // one step is seen here.
  script().Move(kDownX, kDownY).Press().Wait(5).Call([&] { after_a_moment = box.GetPosition(); });
  script().Wait(100).Release();
  Run();
  EXPECT_EQ(after_a_moment, -1);
  EXPECT_LT(box.GetPosition(), -20);
  // Each repeat sends its own -1, so a box that ended at -30 must have sent thirty of them.
  EXPECT_EQ(Changes(), std::vector<int>(static_cast<size_t>(-box.GetPosition()), -1));
}

struct Typing {
  const char* typed;  // into the emptied field of a box at 7
  double expected;
  const char* shown;
  std::vector<int> reported;
};

TEST_F(SpinBoxTest, ATypedNumberIsAppliedOnEnter) {
  // Events are measured from 7: -40 gives -47, and 5000000 is first cut to 999999, giving 999992.
  const Typing cases[] = {
      {"12", 12, "12", {5}},
      {"-40", -40, "-40", {-47}},
      {"5000000", 999999, "999999", {999992}},  // clamped
      {"1a2", 12, "12", {5}},                   // letters are not taken
      {"7", 7, "7", {}},                        // no change, nothing reported
      {"-", 7, "7", {}},                        // no number: the position comes back
      {"", 7, "7", {}},
      {"3.6", 4, "4", {-3}},                    // rounded to the step's decimals
  };
  for (const Typing& c : cases) {
    SCOPED_TRACE(c.typed);
    Build(-999999, 999999, 7, 1);
    // End puts the caret behind the 7 wherever the click left it, so one backspace empties the
    // field.
    script().Click(kFieldX, kFieldY).Key(KEY_END).Key(KEY_BACKSPACE, kBackspaceAscii).Type(c.typed);
    script().Key(KEY_ENTER, kEnterAscii);
    Run();
    EXPECT_EQ(box.GetPosition(), c.expected);
    EXPECT_STREQ(box.GetText(), c.shown);
    EXPECT_EQ(Changes(), c.reported);
  }
}

TEST_F(SpinBoxTest, TheFieldTakesTheEditingKeys) {
  Build(-999999, 999999, 123, 1);
  // The text goes from 123 to 23, then 253 with the 5 typed after the 2; the backspace before the
  // 3 takes the 5 out again. Enter reports the whole edit once, as 23 - 123.
  script().Click(kFieldX, kFieldY).Key(KEY_HOME).Key(KEY_DEL, kDeleteAscii).Key(KEY_RIGHT).Type("5");
  script().Key(KEY_END).Key(KEY_LEFT).Key(KEY_BACKSPACE, kBackspaceAscii).Key(KEY_ENTER, kEnterAscii);
  Run();
  EXPECT_EQ(box.GetPosition(), 23);
  EXPECT_EQ(Changes(), std::vector<int>{-100});
}

TEST_F(SpinBoxTest, ATypedNumberIsAppliedWhenTheFocusLeaves) {
  Build(-999999, 999999, 0, 1);
  SpinBox other;
  other.Setup(100, 200, 65, 20, 0, 0, -10, 10, 0, 1);
  dialog.Add(other);
  script().Click(kFieldX, kFieldY).Key(KEY_BACKSPACE, kBackspaceAscii).Type("25");
  // Typing alone must not move the position; the click into the other box does.
  script().Call([this] { EXPECT_EQ(box.GetPosition(), 0); });
  script().Click(kFieldX, 210);
  Run();
  EXPECT_EQ(box.GetPosition(), 25);
  EXPECT_EQ(Changes(), std::vector<int>{25});
  EXPECT_EQ(dialog.Count(box, MAS::EV_LOSTFOCUS), 1);
}

TEST_F(SpinBoxTest, UpAndDownKeysStepTheFocusedBox) {
  Build(-999999, 999999, 0, 1);
  script().Click(kFieldX, kFieldY).Key(KEY_UP).Key(KEY_UP).Key(KEY_DOWN).Key(KEY_UP);
  Run();
  EXPECT_EQ(box.GetPosition(), 2);
  EXPECT_EQ(Changes(), (std::vector<int>{1, 1, -1, 1}));
}

// One click sends two events in this order: 30 for the typed number, then 1 for the step.
TEST_F(SpinBoxTest, AnArrowAppliesTheTypedNumberBeforeStepping) {
  Build(-999999, 999999, 0, 1);
  script().Click(kFieldX, kFieldY).Key(KEY_BACKSPACE, kBackspaceAscii).Type("30").Click(kUpX, kUpY);
  Run();
  EXPECT_EQ(box.GetPosition(), 31);
  EXPECT_EQ(Changes(), (std::vector<int>{30, 1}));
}

struct Shown {
  double step;
  double pos;
  const char* text;
};

TEST_F(SpinBoxTest, TheFieldShowsAsManyDecimalsAsTheStepHas) {
  // The step alone decides the decimals, so 3 becomes 3.0 with step 0.5. It does not force
  // multiples: 12 stays 12 with step 5.
  const Shown cases[] = {
      {1, 3, "3"}, {1, -999999, "-999999"}, {5, 12, "12"}, {0.5, 3, "3.0"}, {0.25, -2.25, "-2.25"},
  };
  for (const Shown& c : cases) {
    SpinBox s;
    s.Setup(0, 0, 65, 20, 0, 0, -999999, 999999, 0, c.step);
    s.SetPosition(c.pos);
    EXPECT_STREQ(s.GetText(), c.text) << "step " << c.step;
  }
}

// More digits than the field lets one type: shown whole, and passing the
// focus through the box leaves the position as it was.
TEST_F(SpinBoxTest, ANumberLongerThanTheTypingLimitIsShownWholeAndKept) {
  Build(-1e30, 1e30, 1e25, 0.5);
  script().Click(kFieldX, kFieldY).Click(kFieldX, 300);
  Run();
  EXPECT_EQ(box.GetPosition(), 1e25);
  // Compared as a number because the double nearest 1e25 is not exactly that value, so its printed
  // digits need not be a one and zeros.
  EXPECT_EQ(std::stod(box.GetText()), 1e25);
  EXPECT_EQ(Changes(), std::vector<int>{});
}

TEST_F(SpinBoxTest, SetPositionClampsAndReportsNothing) {
  Build(-999999, 999999, 0, 1);
  // Runs inside the dialog, where an event sent by mistake would be recorded.
  script().Call([this] {
    box.SetPosition(2e6);
    EXPECT_EQ(box.GetPosition(), 999999);
    box.SetPosition(-2e6);
    EXPECT_EQ(box.GetPosition(), -999999);
    box.SetPosition(12);
  });
  Run();
  EXPECT_EQ(box.GetPosition(), 12);
  EXPECT_STREQ(box.GetText(), "12");
  EXPECT_TRUE(Changes().empty());
}

}  // namespace
