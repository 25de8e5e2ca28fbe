// Tweening: the formula for each easing, the angle's way round, the
// rounding of halves, and which frames of an object a tween fills.
#include "sprite/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// One row of the table: a is the value at frame start, b the one at frame finish. k is a frame
// number, not an offset from start: frame 13 between 12 and 14 is halfway, so 20 to 40 gives 30.
struct FormulaCase {
  const char* name;
  bool angle;  // tweenangle, else tweenvalue
  int a, b, k, start, finish;
  Easing easing;
  int expected;
};

// Found by gtest through the argument's namespace; without it a failing case would be shown as the
// raw bytes of the struct.
void PrintTo(const FormulaCase& c, std::ostream* out) { *out << c.name; }

class TweenFormula : public ::testing::TestWithParam<FormulaCase> {};

TEST_P(TweenFormula, GivesTheRoundedValueOfTheFrame) {
  const FormulaCase& c = GetParam();
  const int got = c.angle ? tweenangle(c.a, c.b, c.k, c.start, c.finish, c.easing)
                          : tweenvalue(c.a, c.b, c.k, c.start, c.finish, c.easing);
  EXPECT_EQ(got, c.expected);
}

// With t = (k - start) / (finish - start), the expected values follow t * t for EASE_IN, 1 - (1 -
// t) * (1 - t) for EASE_OUT and 3t² - 2t³ for EASE_IN_OUT: at 0.3 that is 9, 51 and 21.6, rounded
// to 22. Angles are rounded before they wrap: 0 to 129 goes back 127, half of it is -63.5, which
// rounds to -64 and wraps to 192. The names become parts of the test names, so they must be unique
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, TweenFormula,
    ::testing::Values(
        // Each easing at 0.3 and 0.5 of the way from 0 to 100.
        FormulaCase{"LinearAtAThird", false, 0, 100, 3, 0, 10, EASE_LINEAR, 30},
        FormulaCase{"EaseInStartsSlowly", false, 0, 100, 3, 0, 10, EASE_IN, 9},
        FormulaCase{"EaseInAtTheMiddle", false, 0, 100, 5, 0, 10, EASE_IN, 25},
        FormulaCase{"EaseOutStartsFast", false, 0, 100, 3, 0, 10, EASE_OUT, 51},
        FormulaCase{"EaseOutAtTheMiddle", false, 0, 100, 5, 0, 10, EASE_OUT, 75},
        FormulaCase{"EaseInOutStartsSlowly", false, 0, 100, 3, 0, 10, EASE_IN_OUT, 22},
        FormulaCase{"EaseInOutAtTheMiddle", false, 0, 100, 5, 0, 10, EASE_IN_OUT, 50},
        FormulaCase{"EaseInOutEndsSlowly", false, 0, 100, 7, 0, 10, EASE_IN_OUT, 78},
        FormulaCase{"DownwardRun", false, 100, 0, 3, 0, 10, EASE_IN, 91},
        FormulaCase{"KeyFramesAnywhere", false, 20, 40, 13, 12, 14, EASE_LINEAR, 30},
        // Halves round away from zero, the whole value rather than the step.
        FormulaCase{"PositiveHalf", false, 0, 1, 1, 0, 2, EASE_LINEAR, 1},
        FormulaCase{"NegativeHalf", false, 0, -1, 1, 0, 2, EASE_LINEAR, -1},
        FormulaCase{"NegativeValueOnAHalf", false, -10, -9, 1, 0, 2, EASE_LINEAR, -10},
        FormulaCase{"PositiveValueOnAHalfGoingDown", false, 10, 9, 1, 0, 2, EASE_LINEAR, 10},
        // Halves that double arithmetic lands just short of.
        FormulaCase{"ExactHalfLinear", false, 0, 45, 7, 0, 10, EASE_LINEAR, 32},
        FormulaCase{"ExactNegativeHalfEaseIn", false, 0, -250, 7, 0, 10, EASE_IN, -123},
        // Stretch between its bounds, and the widest runs of frames and of x.
        FormulaCase{"StretchDownFromTheTop", false, 200, 1, 1, 0, 2, EASE_LINEAR, 101},
        FormulaCase{"StretchNearTheTopStaysBelowIt", false, 1, 200, 254, 0, 255, EASE_IN, 198},
        FormulaCase{"StretchFirstStepEaseInOut", false, 1, 200, 1, 0, 255, EASE_IN_OUT, 1},
        FormulaCase{"AllFrames", false, 0, 255, 128, 0, 255, EASE_LINEAR, 128},
        FormulaCase{"WholeRangeOfX", false, -32768, 32767, 128, 0, 255, EASE_IN_OUT, 192},
        // Angles take the shorter way round, across 0 either way.
        FormulaCase{"AngleSmallStep", true, 0, 6, 1, 0, 5, EASE_LINEAR, 1},
        FormulaCase{"AngleForwardAcrossZero", true, 250, 4, 3, 0, 5, EASE_LINEAR, 0},
        FormulaCase{"AngleBackwardAcrossZero", true, 4, 250, 3, 0, 5, EASE_LINEAR, 254},
        FormulaCase{"AngleHalfTurnGoesForward", true, 0, 128, 1, 0, 2, EASE_LINEAR, 64},
        FormulaCase{"AngleHalfTurnForwardAcrossZero", true, 200, 72, 1, 0, 2, EASE_LINEAR, 8},
        FormulaCase{"AngleJustOverHalfGoesBack", true, 0, 129, 1, 0, 2, EASE_LINEAR, 192},
        FormulaCase{"AngleEased", true, 250, 4, 5, 0, 10, EASE_OUT, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Every value of every frame, for telling which frames a tween touched.
std::vector<int> FrameOf(const Tile& t, int f) {
  // The order matters to callers: index 4 is read as visible below, and expected lists are written
  // in the same order.
  return {t.x[f], t.y[f], t.angle[f], t.stretch[f], t.visible[f], t.flip[f]};
}

// An object whose values differ in every frame.
std::unique_ptr<Tile> Numbered() {
  // x alone tells the frames apart, since the other values repeat or wrap: frame 100 has x 1100, y
  // -100, angle 300 - 256 = 44 and stretch 101, and stretch starts again from 1 at frame 200.
  auto t = std::make_unique<Tile>();
  setcreationvalues(*t);
  for (int f = 0; f < kFrames; ++f) {
    t->x[f] = static_cast<int16_t>(1000 + f);
    t->y[f] = static_cast<int16_t>(-f);
    t->angle[f] = static_cast<uint8_t>(3 * f);
    t->stretch[f] = static_cast<uint8_t>(1 + f % 200);
    t->visible[f] = f % 2;
    t->flip[f] = f % 3 == 0;
  }
  return t;
}

TEST(Tween, FillsEachValueOfTheFramesBetweenFromTheKeyFrames) {
  auto t = Numbered();
  const int x[] = {0, 20, 40, 60, 80, 100}, y[] = {0, -10, -20, -30, -40, -50};
  const int angle[] = {250, 252, 254, 0, 2, 4}, stretch[] = {100, 101, 102, 103, 104, 105};
  // Only the two keys are taken from the arrays. Frames 1 to 4 keep their numbered values, x 1001
  // to 1004, until the tween replaces them, so a frame it skipped would fail.
  for (int f : {0, 5}) {
    t->x[f] = static_cast<int16_t>(x[f]);
    t->y[f] = static_cast<int16_t>(y[f]);
    t->angle[f] = static_cast<uint8_t>(angle[f]);
    t->stretch[f] = static_cast<uint8_t>(stretch[f]);
  }
  t->visible[0] = 1;
  t->flip[0] = 0;
  t->visible[5] = 0;
  t->flip[5] = 1;
  tween(*t, 0, 5, EASE_LINEAR);
  // Visible and flip are not eased but held from the first key: frames 1 to 4 stay visible and
  // unflipped, and the change comes at frame 5 itself.
  for (int f = 0; f <= 5; ++f)
    EXPECT_EQ(FrameOf(*t, f), (std::vector<int>{x[f], y[f], angle[f], stretch[f], f < 5, f == 5})) << "frame " << f;
}

TEST(Tween, LeavesTheKeyFramesAndEveryFrameOutsideThemAlone) {
  const auto before = Numbered();
  for (auto [start, finish] : {std::pair{3, 9}, {0, 255}}) {
    SCOPED_TRACE(std::to_string(start) + "-" + std::to_string(finish));
    auto t = Numbered();
    tween(*t, start, finish, EASE_IN_OUT);
    for (int f = 0; f < kFrames; ++f) {
      if (f > start && f < finish) {
        // Compared with tweenvalue itself, so this checks which keys and frame are used, not the
        // formula. The easing makes a filled frame differ from an untouched one: between 3 and 9,
        // frame 4 gets 1003 where it had 1004.
        EXPECT_EQ(t->x[f], tweenvalue(before->x[start], before->x[finish], f, start, finish, EASE_IN_OUT));
        EXPECT_EQ(FrameOf(*t, f)[4], before->visible[start]);
      } else {
        EXPECT_EQ(FrameOf(*t, f), FrameOf(*before, f)) << "frame " << f;
      }
    }
  }
}

TEST(Tween, ARangeWithNothingBetweenOrOffTheFramesChangesNothing) {
  const auto before = Numbered();
  // In turn: neighbours, a single frame, a reversed range, a start before frame 0 and a finish
  // past 255. The last two are not cut to fit: frames 251 to 255 exist, yet must stay as they
  // were.
  for (auto [start, finish] : {std::pair{5, 6}, {5, 5}, {9, 4}, {-1, 10}, {250, 256}}) {
    auto t = Numbered();
    tween(*t, start, finish, EASE_LINEAR);
    for (int f = 0; f < kFrames; ++f)
      ASSERT_EQ(FrameOf(*t, f), FrameOf(*before, f)) << start << "-" << finish << ", frame " << f;
  }
}

// Own values are eased unrounded, the angle the shorter way round, the
// flip the first key's; the middle of an eased-in run is a quarter of the way.
TEST(TweenPose, EasesOwnValuesWithoutRoundingTheShorterWayRound) {
  struct Case {
    Pose a, b;
    int k;
    Easing easing;
    Pose want;
  };
  // Angles may leave the range 0 to 255 here, unlike those of tweenangle: 250 to 10 is 16 forward,
  // so the middle is 258 and not 2. The last row eases in, 0.5 * 0.5 = 0.25 of the way: x goes
  // from 1 to 1.5, the angle from 0.5 to 0.75.
  const Case cases[] = {
      {{0, 0, 0, 100, false}, {10, -5, 32, 150, true}, 5, EASE_LINEAR, {5, -2.5, 16, 125, false}},
      {{0, 0, 250, 100, false}, {0, 0, 10, 100, false}, 5, EASE_LINEAR, {0, 0, 258, 100, false}},
      {{0, 0, 10, 100, true}, {0, 0, 250, 100, false}, 5, EASE_LINEAR, {0, 0, 2, 100, true}},
      {{1, 0, 0.5, 100, false}, {3, 0, 1.5, 100, false}, 5, EASE_IN, {1.5, 0, 0.75, 100, false}},
  };
  for (const Case& c : cases) {
    // Each case runs from frame 0 to 10, so k = 5 is the middle.
    const Pose got = tweenpose(c.a, c.b, c.k, 0, 10, c.easing);
    EXPECT_DOUBLE_EQ(got.x, c.want.x);
    EXPECT_DOUBLE_EQ(got.y, c.want.y);
    EXPECT_DOUBLE_EQ(got.angle, c.want.angle);
    EXPECT_DOUBLE_EQ(got.stretch, c.want.stretch);
    EXPECT_EQ(got.flip, c.want.flip);
  }
}

}  // namespace
