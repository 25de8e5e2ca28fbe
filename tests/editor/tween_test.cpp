// Tweening in the editor: Ctrl+T, the messages when there is nothing to
// tween, and a tween undone as one step.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "document/document.h"
#include "document/document_state.h"
#include "document/history.h"
#include "document/operations.h"
#include "editor_session.h"
#include "sprite/tween.h"

namespace {

// Every value of an object in every frame.
std::vector<int> ValuesOf(const Tile& t) {
  std::vector<int> values;
  for (int f = 0; f < kFrames; ++f)
    values.insert(values.end(), {t.x[f], t.y[f], t.angle[f], t.stretch[f], t.visible[f], t.flip[f]});
  return values;
}

// The values a tween from frame 0 to frame 5 gives an object with these
// values.
std::vector<int> Tweened(const FrameValues& values, Easing easing) {
  Tile t;
  values.copyto(t);
  tween(t, 0, 5, easing);
  return ValuesOf(t);
}

// Objects arm and leg with values differing in every frame, posed in the
// key frames 0 and 5 (arm as x 0 to 100, y 0 to -50, angle 250 to 4,
// stretch 100 to 105); the export range 0 to 5, arm selected, frame 3.
class Tweening : public EditorSession {
 public:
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
    EXPECT_EQ(history.steps(), 1u);
    EXPECT_EQ(history.undoname(), "tween arm 0-5");
  });
  script().Ctrl('z').Wait(1);
  Run();
  EXPECT_EQ(ValuesOf(*tile[0]), Before(0));
  EXPECT_EQ(dlg->anglescroller.GetPosition(), 21);
}

struct NothingCase {
  const char* name;
  int start, finish;
  bool objects;
  std::vector<std::string> lines;
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.name; }

class NothingToTween : public Tweening, public ::testing::WithParamInterface<NothingCase> {};

TEST_P(NothingToTween, SaysWhyAndChangesNothing) {
  const NothingCase& c = GetParam();
  exrange.start = c.start;
  exrange.finish = c.finish;
  if (!c.objects) clearall();
  script().Ctrl('t').Wait(1);
  ExpectMessage("Nothing to tween", c.lines);
  Run();
  EXPECT_EQ(history.steps(), 0u);
}

const std::string kKeyFrames = "SET START and SET FINISH choose the two key frames.";

INSTANTIATE_TEST_SUITE_P(
    Cases, NothingToTween,
    ::testing::Values(
        NothingCase{"AdjacentFrames", 3, 4, true,
                    {"No frame lies between the start and the finish (3-4).", kKeyFrames, ""}},
        NothingCase{"OneFrame", 4, 4, true,
                    {"No frame lies between the start and the finish (4-4).", kKeyFrames, ""}},
        NothingCase{"FinishBeforeStart", 9, 2, true,
                    {"No frame lies between the start and the finish (9-2).", kKeyFrames, ""}},
        NothingCase{"NoObject", 0, 5, false, {"No object is selected.", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
