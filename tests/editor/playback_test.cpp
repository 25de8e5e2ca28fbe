// Playback and stepping through the frames in whole sessions. The headless
// driver's clock moves 20 ms (50 ticks a second) per tick, so the frame on
// show after n ticks is known exactly: the tables below spell it out.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "commands/playback_speed.h"
#include "document/document.h"
#include "document/session.h"
#include "editor_session.h"
#include "kit/install.h"

namespace {

class Playback : public EditorSession {
 protected:
  // One object that stands somewhere else in every frame, frames 10 to 40
  // to play.
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"ball"});
    for (int f = 0; f < kFrames; ++f) {
      tile[0]->x[f] = static_cast<int16_t>(f - 128);
      tile[0]->angle[f] = static_cast<uint8_t>(f);
    }
    tile[0]->Create(8, 8);
    tile[0]->Clear(MAS::Color(250, 200, 0));
    tile[0]->hasbitmap = true;
    exrange.start = 10;
    exrange.finish = 40;
    fillobjvalues();
  }

  // The window shows frame f as its current frame.
  static void ExpectShowing(int f) {
    EXPECT_EQ(frame, f);
    EXPECT_EQ(dlg->framelist.Selection(), f) << "the frame list follows";
    EXPECT_EQ(std::string(dlg->labels[8].GetText()), "Frame: " + std::to_string(f));
    EXPECT_EQ(dlg->anglescroller.GetPosition(), f) << "the object's values follow";
  }

  MAS::Script& F5() { return script().Key(KEY_F5); }

 public:
  using EditorSession::ClickOn;
  using EditorSession::script;
  MAS::Script& PickView(int item) { return PickMenu(1, item); }
};

struct Timing {
  int fps, ticks;
  int shown;  // of frames 10 to 40
};

TEST_F(Playback, TheFrameOnShowKeepsToTheClockAtEverySpeed) {
  // 5 ticks at 12 fps are 100 ms, past the first frame's 83; 31 ticks at 50
  // fps, the 31 frames of the range, start the loop again; 1500 ticks at 24
  // fps are 720 frames, 23 loops and 7.
  const Timing cases[] = {{12, 0, 10},  {12, 4, 10},  {12, 5, 11},  {12, 25, 16}, {50, 7, 17},    {50, 31, 10},
                          {50, 40, 19}, {60, 5, 16},  {1, 49, 10},  {1, 50, 11},  {24, 100, 27}, {24, 1500, 17}};
  for (const Timing& c : cases) {
    script().Call([c] { setplaybackfps(c.fps); });
    F5().Wait(c.ticks).Call([c] {
      SCOPED_TRACE(testing::Message() << c.fps << " fps after " << c.ticks << " ticks");
      EXPECT_TRUE(playing());
      ExpectShowing(c.shown);
    });
    F5().Wait(1);
  }
  Run();
}

struct Stopper {
  const char* name;
  std::function<void(Playback&, MAS::Script&)> stop;
  int shown;  // the frame on show as it stops, at 12 fps: 11 after 8 ticks, 12 after 9, 13 after 14
};

void PrintTo(const Stopper& s, std::ostream* out) { *out << s.name; }

class Stopping : public Playback, public ::testing::WithParamInterface<Stopper> {};

TEST_P(Stopping, StopsAtTheFrameOnShowWhichStaysCurrent) {
  const Stopper& s = GetParam();
  const int x = tile[0]->x[s.shown];
  script().Call([] { setplaybackfps(12); });
  F5().Wait(8);
  s.stop(*this, script());
  script().Wait(30).Call([&] {
    EXPECT_FALSE(playing());
    ExpectShowing(s.shown);
    EXPECT_STREQ(dlg->viewmenu.ItemText(VIEW_PLAY), "Play");
    EXPECT_EQ(tile[0]->x[s.shown], x) << "the click only stopped playback";
    EXPECT_EQ(session.history.steps(), 0u) << "playing made an undo step";
  });
  Run();
}

INSTANTIATE_TEST_SUITE_P(
    F5EscapeOrAClick, Stopping,
    ::testing::Values(Stopper{"F5", [](Playback&, MAS::Script& s) { s.Key(KEY_F5); }, 11},
                      Stopper{"Escape", [](Playback&, MAS::Script& s) { s.Key(KEY_ESC, 27); }, 11},
                      // Moving there is a tick of its own, the press the next.
                      Stopper{"ClickOnTheCanvas",
                              [](Playback&, MAS::Script& s) {
                                s.Click(dlg->canvas.x() + 300, dlg->canvas.y() + 200);
                              },
                              12},
                      Stopper{"ClickBesideTheControls", [](Playback&, MAS::Script& s) { s.Click(600, 460); }, 12},
                      // Picked as the button comes up over the item.
                      Stopper{"ViewStop", [](Playback& p, MAS::Script&) { p.PickView(VIEW_PLAY); }, 13}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Playback, ARangeOfOneFrameShowsThatFrameStill) {
  exrange.start = exrange.finish = 5;
  F5().Wait(3).Call([] { ExpectShowing(5); });
  script().Wait(40).Call([] {
    EXPECT_TRUE(playing());
    EXPECT_STREQ(dlg->viewmenu.ItemText(VIEW_PLAY), "Stop");
    ExpectShowing(5);
  });
  Run();
}

TEST_F(Playback, AStartAfterTheFinishPlaysOnThroughTheLastFrame) {
  exrange.start = 250;
  exrange.finish = 3;
  script().Call([] { setplaybackfps(50); });
  F5().Wait(8).Call([] { ExpectShowing(2); });
  // The call was a tick too.
  script().Wait(1).Call([] { ExpectShowing(250); });
  Run();
}

// Without objects a click on the frame list moves only the list; an object
// made then shows the old current frame until playback shows its own.
TEST_F(Playback, StartsAtItsFirstFrameWhereverTheListStands) {
  exrange.start = 3;
  script().Ctrl('n').Wait(1);
  const MAS::Point row = dlg->framelist.RowCentre(3);
  script().Click(row.x, row.y).Wait(1);
  NewObject("ball").Call([] {
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(dlg->framelist.Selection(), 3);
  });
  F5().Wait(1).Call([] {
    EXPECT_EQ(frame, 3);
    EXPECT_EQ(std::string(dlg->labels[8].GetText()), "Frame: 3");
  });
  Run();
}

TEST_F(Playback, AControlUsedWhilePlayingActsOnTheFrameOnShow) {
  script().Call([] { setplaybackfps(50); });
  const MAS::Scroller& s = dlg->anglescroller;
  F5().Wait(6).Click(s.x() + s.w() - 2, s.y() + s.h() / 2).Wait(5);
  Run();
  EXPECT_FALSE(playing());
  EXPECT_EQ(frame, 17);
  EXPECT_EQ(tile[0]->angle[17], 18);
  EXPECT_EQ(tile[0]->angle[16], 16);
  EXPECT_EQ(session.history.undoname(), "turn ball");
}

TEST_F(Playback, F5WorksWhileTypingAndNotInSingleBitmapMode) {
  ClickOn(dlg->pathbox);
  F5().Wait(2).Call([] { EXPECT_TRUE(playing()); });
  F5().Wait(1);
  PickView(VIEW_EDIT_BITMAP);
  F5().Wait(2).Call([] {
    EXPECT_FALSE(playing());
    EXPECT_FALSE(dlg->viewmenu.ItemEnabled(VIEW_PLAY));
  });
  PickView(VIEW_EDIT_ANIMATION).Call([] { EXPECT_TRUE(dlg->viewmenu.ItemEnabled(VIEW_PLAY)); });
  Run();
}

TEST_F(Playback, TheSpeedWindowKeepsTheChoiceInTheSettings) {
  // The spin box has the focus when the window opens; Enter takes the
  // typed number and presses OK.
  PickView(VIEW_PLAYBACK_SPEED);
  script().Key(KEY_END);
  for (int i = 0; i < 3; ++i) script().Key(KEY_BACKSPACE, 8);
  script().Type("24").Key(KEY_ENTER, '\r').Wait(1);
  script().Call([] {
    EXPECT_EQ(playbackfps(), 24);
    EXPECT_EQ(TopDialog(), dlg) << "Enter closes the window";
  });
  // Closed with Escape, it changes nothing.
  PickView(VIEW_PLAYBACK_SPEED);
  script().Key(KEY_UP).Key(KEY_ESC, 27).Wait(1);
  // Nor with Cancel.
  PickView(VIEW_PLAYBACK_SPEED);
  const SpeedWindow window;  // laid out as the one that pops up, centred
  const MAS::Button& cancel = window.cancelbutton;
  const int left = (MAS::ScreenWidth() - window.w()) / 2 + window.ClientLeft();
  const int top = (MAS::ScreenHeight() - window.h()) / 2 + window.ClientTop();
  script().Key(KEY_UP).Click(left + cancel.x() + cancel.w() / 2, top + cancel.y() + cancel.h() / 2).Wait(1);
  script().Call([] { EXPECT_EQ(TopDialog(), dlg) << "Cancel closes the window"; });
  Run();
  EXPECT_EQ(playbackfps(), 24);
  std::ifstream settings(MAS::SettingsPath());
  std::stringstream text;
  text << settings.rdbuf();
  EXPECT_NE(text.str().find("fps = 24"), std::string::npos) << text.str();
}

TEST_F(Playback, EnterInTheSpeedWindowTakesANumberBeyondTheRangeClamped) {
  PickView(VIEW_PLAYBACK_SPEED);
  script().Key(KEY_END);
  for (int i = 0; i < 3; ++i) script().Key(KEY_BACKSPACE, 8);
  script().Type("500").Key(KEY_ENTER, '\r').Wait(1).Call([] {
    EXPECT_EQ(playbackfps(), kHighestFps);
    EXPECT_EQ(TopDialog(), dlg);
  });
  Run();
}

struct Step {
  const char* name;
  int from;
  std::function<void(Playback&)> act;
  int to;
};

void PrintTo(const Step& s, std::ostream* out) { *out << s.name; }

class Stepping : public Playback, public ::testing::WithParamInterface<Step> {};

TEST_P(Stepping, MovesTheCurrentFrame) {
  const Step& s = GetParam();
  chooseframe(s.from);
  // The object list has the focus at the start; a click beside the
  // controls takes it away.
  script().Click(600, 460);
  s.act(*this);
  script().Wait(1);
  Run();
  ExpectShowing(s.to);
  EXPECT_EQ(session.history.steps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndItems, Stepping,
    ::testing::Values(Step{"PageDown", 7, [](Playback& p) { p.script().Key(KEY_PGDN); }, 8},
                      Step{"PageDownFrom255", 255, [](Playback& p) { p.script().Key(KEY_PGDN); }, 0},
                      Step{"PageUp", 7, [](Playback& p) { p.script().Key(KEY_PGUP); }, 6},
                      Step{"PageUpFrom0", 0, [](Playback& p) { p.script().Key(KEY_PGUP); }, 255},
                      Step{"Home", 70, [](Playback& p) { p.script().Key(KEY_HOME); }, 10},
                      Step{"End", 70, [](Playback& p) { p.script().Key(KEY_END); }, 40},
                      Step{"NextFrame", 255, [](Playback& p) { p.PickView(VIEW_NEXT_FRAME); }, 0},
                      Step{"PreviousFrame", 0, [](Playback& p) { p.PickView(VIEW_PREVIOUS_FRAME); }, 255},
                      Step{"PageDownWithTheScrollerFocused", 7,
                           [](Playback& p) {
                             p.script().Call([] { dlg->SetFocus(&dlg->anglescroller); }).Key(KEY_PGDN);
                           },
                           8},
                      // From frame 13, on show after 13 ticks at 12 frames a second.
                      Step{"PageDownWhilePlaying", 7,
                           [](Playback& p) { p.script().Key(KEY_F5).Wait(13).Key(KEY_PGDN); }, 14}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Playback, AListOrATextBoxWithTheFocusKeepsItsOwnKeys) {
  chooseframe(7);
  ClickOn(dlg->pathbox).Key(KEY_HOME).Key(KEY_PGDN).Wait(1).Call([] { ExpectShowing(7); });
  const MAS::Point row = dlg->framelist.RowCentre(7);
  script().Click(row.x, row.y).Key(KEY_DOWN).Key(KEY_HOME).Wait(1).Call([] { ExpectShowing(0); });
  Run();
}

}  // namespace
