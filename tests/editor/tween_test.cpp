// Tweening in the editor: Ctrl+T, the Tween window's choices and the choice
// it remembers in allegro.cfg, the messages when there is nothing to tween,
// and a tween undone as one step.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/tween_window.h"
#include "document/document.h"
#include "document/document_state.h"
#include "document/session.h"
#include "editor_session.h"
#include "kit/install.h"
#include "sprite/tween.h"

namespace {

// Every value of an object in every frame.
std::vector<int> ValuesOf(const Tile& t) {
  std::vector<int> values;
  for (int f = 0; f < kFrames; ++f)
    values.insert(values.end(), {t.x[f], t.y[f], t.angle[f], t.stretch[f], t.visible[f], t.flip[f]});
  return values;
}

// Frames 1 to 4 of a tween from key frame 0 to key frame 5 of the fixture's
// objects: t is 0.2, 0.4, 0.6 and 0.8, and the easings make of it
//   linear       0.2    0.4    0.6    0.8
//   ease in      0.04   0.16   0.36   0.64
//   ease out     0.36   0.64   0.84   0.96
//   ease in-out  0.104  0.352  0.648  0.896
// arm runs x 0 to 100, y 0 to -50, stretch 100 to 105, angle 250 to 4 (up
// 10, round 0); leg x 10 to -10, y 20 to 30, stretch 150 to 100, angle 4
// to 250 (down 10).
struct Between {
  int x[4], y[4], angle[4], stretch[4];
};

Between Expected(int object, Easing easing) {
  static const Between arm[] = {
      {{20, 40, 60, 80}, {-10, -20, -30, -40}, {252, 254, 0, 2}, {101, 102, 103, 104}},
      {{4, 16, 36, 64}, {-2, -8, -18, -32}, {250, 252, 254, 0}, {100, 101, 102, 103}},
      {{36, 64, 84, 96}, {-18, -32, -42, -48}, {254, 0, 2, 4}, {102, 103, 104, 105}},
      {{10, 35, 65, 90}, {-5, -18, -32, -45}, {251, 254, 0, 3}, {101, 102, 103, 104}},
  };
  static const Between leg[] = {
      {{6, 2, -2, -6}, {22, 24, 26, 28}, {2, 0, 254, 252}, {140, 130, 120, 110}},
      {{9, 7, 3, -3}, {20, 22, 24, 26}, {4, 2, 0, 254}, {148, 142, 132, 118}},
      {{3, -3, -7, -9}, {24, 26, 28, 30}, {0, 254, 252, 250}, {132, 118, 108, 102}},
      {{8, 3, -3, -8}, {21, 24, 26, 29}, {3, 0, 254, 251}, {145, 132, 118, 105}},
  };
  return (object == 0 ? arm : leg)[easing];
}

// The object's values before the tween with frames 1 to 4 as the tween
// makes them: Expected() for the four values, visible and flip as in frame 0.
std::vector<int> Tweened(int object, const FrameValues& before, Easing easing) {
  Tile t;
  before.copyto(t);
  const Between b = Expected(object, easing);
  for (int f = 1; f <= 4; ++f) {
    t.x[f] = static_cast<int16_t>(b.x[f - 1]);
    t.y[f] = static_cast<int16_t>(b.y[f - 1]);
    t.angle[f] = static_cast<uint8_t>(b.angle[f - 1]);
    t.stretch[f] = static_cast<uint8_t>(b.stretch[f - 1]);
    t.visible[f] = t.visible[0];
    t.flip[f] = t.flip[0];
  }
  return ValuesOf(t);
}

// Objects arm and leg with values differing in every frame, posed in the
// key frames 0 and 5 (arm as x 0 to 100, y 0 to -50, angle 250 to 4,
// stretch 100 to 105); the export range 0 to 5, arm selected, frame 3.
class Tweening : public EditorSession {
 public:
  using EditorSession::ClickInTweenWindow;
  using EditorSession::ContextMenu;
  using EditorSession::script;

  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"arm", "leg"});
    for (int i = 0; i < tiles; ++i)
      for (int f = 0; f < kFrames; ++f) {
        Tile& t = *tile[i];
        t.x[f] = static_cast<int16_t>(500 + f + i);
        t.y[f] = static_cast<int16_t>(-f);
        t.angle[f] = static_cast<uint8_t>(7 * f);
        t.stretch[f] = static_cast<uint8_t>(1 + (f + 50 * i) % 200);
        t.visible[f] = f % 2;
        t.flip[f] = f % 3 == 1;
      }
    Pose(*tile[0], 0, 0, 0, 250, 100, true, false);
    Pose(*tile[0], 5, 100, -50, 4, 105, false, true);
    Pose(*tile[1], 0, 10, 20, 4, 150, false, true);
    Pose(*tile[1], 5, -10, 30, 250, 100, true, false);
    exrange.start = 0;
    exrange.finish = 5;
    showexportframes();
    dlg->objlist.SetSelection(0);
    dlg->framelist.SetSelection(3);
    dlg->HandleEvent(dlg->framelist, MAS::EV_CHANGE, 3, 0);
    for (int i = 0; i < tiles; ++i) before_.push_back(FrameValues::of(*tile[i]));
  }

  static void Pose(Tile& t, int f, int x, int y, int angle, int stretch, bool visible, bool flip) {
    t.x[f] = static_cast<int16_t>(x);
    t.y[f] = static_cast<int16_t>(y);
    t.angle[f] = static_cast<uint8_t>(angle);
    t.stretch[f] = static_cast<uint8_t>(stretch);
    t.visible[f] = visible;
    t.flip[f] = flip;
  }

  // The objects' values before the session.
  std::vector<FrameValues> before_;
  std::vector<int> Before(int object) const {
    Tile t;
    before_[object].copyto(t);
    return ValuesOf(t);
  }
};

// Frames 1 to 4 as the example has them: the selected object only,
// shown at once in the controls, one step that one Ctrl+Z takes back.
TEST_F(Tweening, CtrlTTweensTheSelectedObjectLinearlyAsOneStep) {
  script().Ctrl('t').Wait(1).Call([&] {
    const Tile& arm = *tile[0];
    const int x[] = {20, 40, 60, 80}, y[] = {-10, -20, -30, -40}, angle[] = {252, 254, 0, 2};
    const int stretch[] = {101, 102, 103, 104};
    for (int f = 1; f <= 4; ++f) {
      SCOPED_TRACE(f);
      EXPECT_EQ((std::vector<int>{arm.x[f], arm.y[f], arm.angle[f], arm.stretch[f], arm.visible[f], arm.flip[f]}),
                (std::vector<int>{x[f - 1], y[f - 1], angle[f - 1], stretch[f - 1], 1, 0}));
    }
    EXPECT_EQ(ValuesOf(*tile[1]), Before(1));
    EXPECT_EQ(dlg->anglescroller.GetPosition(), 0);
    EXPECT_STREQ(dlg->labels[3].GetText(), "103%");
    EXPECT_TRUE(dlg->visiblebox.Selected());
    EXPECT_EQ(session.history.steps(), 1u);
    EXPECT_EQ(session.history.undoname(), "tween arm 0-5");
  });
  script().Ctrl('z').Wait(1);
  Run();
  EXPECT_EQ(ValuesOf(*tile[0]), Before(0));
  EXPECT_EQ(dlg->anglescroller.GetPosition(), 21);
}

struct WindowCase {
  const char* name;
  std::vector<std::string> clicks;  // captions clicked before OK
  bool everyobject;
  Easing easing;
};

void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }

class TweenWindowChoice : public Tweening, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(TweenWindowChoice, TweensTheChosenObjectsAlongTheChosenEasing) {
  const WindowCase& c = GetParam();
  ContextMenu(dlg->framelist, 3, 5);
  for (const std::string& caption : c.clicks) ClickInTweenWindow(caption);
  ClickInTweenWindow("OK");
  Run();
  for (int i = 0; i < tiles; ++i) {
    SCOPED_TRACE(ObjectName(i));
    EXPECT_EQ(ValuesOf(*tile[i]), c.everyobject || i == 0 ? Tweened(i, before_[i], c.easing) : Before(i));
  }
  EXPECT_EQ(session.history.steps(), 1u);
  EXPECT_EQ(session.history.undoname(), c.everyobject ? "tween every object 0-5" : "tween arm 0-5");
}

INSTANTIATE_TEST_SUITE_P(
    Choices, TweenWindowChoice,
    ::testing::Values(WindowCase{"AsItOpens", {}, false, EASE_LINEAR},
                      WindowCase{"SelectedEaseIn", {"Ease in"}, false, EASE_IN},
                      WindowCase{"EveryEaseOut", {"Every object", "Ease out"}, true, EASE_OUT},
                      WindowCase{"EveryEaseInOut", {"Ease in", "Every object", "Ease in-out"}, true, EASE_IN_OUT},
                      WindowCase{"BackToSelected", {"Every object", "Ease out", "Selected object"}, false, EASE_OUT}),
    [](const auto& info) { return std::string(info.param.name); });

// The window shows the choice last confirmed, which Cancel leaves as it
// was, and allegro.cfg keeps it for the next run.
TEST_F(Tweening, TheWindowOpensWithTheLastChoiceConfirmed) {
  auto expectshown = [](bool every, Easing easing) {
    auto* window = dynamic_cast<TweenWindow*>(TopDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->everyradio.Selected(), every);
    EXPECT_EQ(window->selectedradio.Selected(), !every);
    EXPECT_EQ(window->easing(), easing);
  };
  ContextMenu(dlg->framelist, 3, 5).Call([&] { expectshown(false, EASE_LINEAR); });
  ClickInTweenWindow("Every object");
  ClickInTweenWindow("Ease out");
  ClickInTweenWindow("OK");
  ContextMenu(dlg->framelist, 3, 5).Call([&] { expectshown(true, EASE_OUT); });
  ClickInTweenWindow("Selected object");
  ClickInTweenWindow("Ease in");
  ClickInTweenWindow("Cancel");
  ContextMenu(dlg->framelist, 3, 5).Call([&] { expectshown(true, EASE_OUT); });
  script().Key(KEY_ESC).Wait(1);
  Run();
  EXPECT_EQ(session.history.steps(), 1u);
  std::stringstream config;
  config << std::ifstream(MAS::SettingsPath()).rdbuf();
  EXPECT_NE(config.str().find("tween_every_object = 1"), std::string::npos) << config.str();
  EXPECT_NE(config.str().find("tween_easing = 2"), std::string::npos) << config.str();
}

// What allegro.cfg says when the editor starts; out of range is the default.
struct RememberedCase {
  const char* name;
  const char* config;
  bool everyobject;
  Easing easing;
};

void PrintTo(const RememberedCase& c, std::ostream* out) { *out << c.name; }

class TweenWindowAtStart : public Tweening, public ::testing::WithParamInterface<RememberedCase> {
 protected:
  TweenWindowAtStart() { extra_config_ = GetParam().config; }
};

TEST_P(TweenWindowAtStart, ShowsTheChoiceAllegroCfgKeeps) {
  ContextMenu(dlg->framelist, 3, 5).Call([] {
    auto* window = dynamic_cast<TweenWindow*>(TopDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->everyobject(), GetParam().everyobject);
    EXPECT_EQ(window->easing(), GetParam().easing);
  });
  script().Key(KEY_ESC).Wait(1);
  Run();
  EXPECT_EQ(session.history.steps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Configs, TweenWindowAtStart,
    ::testing::Values(RememberedCase{"Nothing", "", false, EASE_LINEAR},
                      RememberedCase{"EveryEaseInOut", "[cutout]\ntween_every_object = 1\ntween_easing = 3\n", true,
                                     EASE_IN_OUT},
                      RememberedCase{"OutOfRange", "[cutout]\ntween_every_object = 2\ntween_easing = 4\n", false,
                                     EASE_LINEAR}),
    [](const auto& info) { return std::string(info.param.name); });

struct NothingCase {
  const char* name;
  int start, finish;
  bool objects;
  bool fromwindow;  // OK in the Tween window rather than Ctrl+T
  std::vector<std::string> lines;
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.name; }

class NothingToTween : public Tweening, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingToTween, SaysWhyAndChangesNothing) {
  const NothingCase& c = GetParam();
  exrange.start = c.start;
  exrange.finish = c.finish;
  if (!c.objects) clearall();
  if (c.fromwindow) {
    ContextMenu(dlg->framelist, 3, 5);
    ClickInTweenWindow("OK");
  } else {
    script().Ctrl('t').Wait(1);
  }
  ExpectMessage("Nothing to tween", c.lines);
  Run();
  EXPECT_EQ(session.history.steps(), 0u);
}

const std::string kKeyFrames = "SET START and SET FINISH choose the two key frames.";

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingToTween,
    ::testing::Values(
        NothingCase{"AdjacentFrames", 3, 4, true, false,
                    {"No frame lies between the start and the finish (3-4).", kKeyFrames, ""}},
        NothingCase{"OneFrame", 4, 4, true, false,
                    {"No frame lies between the start and the finish (4-4).", kKeyFrames, ""}},
        NothingCase{"FinishBeforeStart", 9, 2, true, false,
                    {"The start (9) comes after the finish (2).", kKeyFrames, ""}},
        NothingCase{"FromTheWindow", 254, 255, true, true,
                    {"No frame lies between the start and the finish (254-255).", kKeyFrames, ""}},
        NothingCase{"NoObject", 0, 5, false, false, {"No object is selected.", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
