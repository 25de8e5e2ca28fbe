// The history's own rules: a gesture is one step however many ticks it
// lasts, separate gestures are separate steps, a new step drops what was
// undone, and the steps stay within their memory cap by letting the oldest
// go, the newest always kept.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "commands/main_window.h"
#include "commands/burst.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/session.h"
#include "editor_session.h"

namespace {

class History : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"arm"});
  }
  MAS::Script& ClickAngleArrow() {
    const MAS::Scroller& s = dlg->anglescroller;
    return script().Click(s.x() + s.w() - 2, s.y() + s.h() / 2).Wait(1);
  }
};

TEST_F(History, EachClickIsAStepAndAHeldArrowOne) {
  ClickAngleArrow();
  ClickAngleArrow();
  const MAS::Scroller& s = dlg->anglescroller;
  script().Move(s.x() + s.w() - 2, s.y() + s.h() / 2).Press(1).Wait(20).Release(1).Wait(1);
  Run();
  EXPECT_GT(tile[0]->angle[0], 3);
  EXPECT_EQ(session.history.steps(), 3u);
}

TEST_F(History, ANewStepDropsWhatWasUndone) {
  ClickAngleArrow();
  ClickOn(dlg->flipbox).Wait(1);
  script().Ctrl('z').Wait(1).Call([] { EXPECT_TRUE(session.history.canredo()); });
  ClickOn(dlg->visiblebox).Wait(1);
  Run();
  EXPECT_FALSE(session.history.canredo());
  EXPECT_EQ(session.history.undoname(), "hide arm");
  EXPECT_EQ(session.history.steps(), 2u);
  EXPECT_EQ(tile[0]->flip[0], 0);
}

// Arrow presses on the canvas that follow each other closely are one step,
// however long the burst; what comes between two bursts decides whether
// they join.
TEST_F(History, ABurstOfNudgesIsOneStepUntilAPauseTheMouseOrUndo) {
  struct Case {
    const char* between;
    std::function<void(MAS::Script&)> act;
    std::size_t steps;
  };
  const MAS::Point over{dlg->canvas.x() + 300, dlg->canvas.y() + 100};
  const Case cases[] = {
      {"nothing", [](MAS::Script& s) { s.Wait(static_cast<int>(kBurstPause / 20) - 10); }, 1},
      {"a pause", [](MAS::Script& s) { s.Wait(static_cast<int>(kBurstPause / 20) + 2); }, 2},
      {"a right click, which pans", [over](MAS::Script& s) { s.Click(over.x, over.y, 2).Wait(1); }, 2},
      {"undo and redo", [](MAS::Script& s) { s.Ctrl('z').Wait(1).Ctrl('y').Wait(1); }, 2},
  };
  for (const Case& c : cases) {
    script().Call([] {
      tile[0]->x[0] = 0;
      tile[0]->y[0] = 0;
      session.history.reset();
      dlg->SetFocus(&dlg->canvas);
    });
    for (int i = 0; i < 4; ++i) script().Key(KEY_RIGHT).Wait(1);
    c.act(script());
    script().Key(KEY_DOWN, 0, KB_SHIFT_FLAG).Wait(1).Key(KEY_DOWN).Wait(1).Call([c] {
      SCOPED_TRACE(c.between);
      EXPECT_EQ(session.history.steps(), c.steps);
      EXPECT_EQ(session.history.undoname(), "move arm");
    });
    // One undo takes back both bursts, or only the second.
    script().Ctrl('z').Wait(1).Call([c] {
      SCOPED_TRACE(c.between);
      EXPECT_EQ(tile[0]->x[0], c.steps == 1 ? 0 : 4);
      EXPECT_EQ(tile[0]->y[0], 0);
    });
  }
  Run();
}

// Wheel notches on a scroller are a burst as the arrow keys' nudges are:
// one step while they follow closely on the same scroller.
TEST_F(History, WheelNotchesOnAScrollerAreOneStepUntilAPauseAnotherControlOrAClick) {
  struct Case {
    const char* between;
    std::function<void(MAS::Script&)> act;
    std::size_t steps;
    int angle;  // after the first notches, the act and one more notch
  };
  const MAS::Scroller& angle = dlg->anglescroller;
  const MAS::Scroller& stretch = dlg->stretchscroller;
  const MAS::Point over{angle.x() + angle.w() / 2, angle.y() + angle.h() / 2};
  const Case cases[] = {
      {"nothing", [](MAS::Script& s) { s.Wait(static_cast<int>(kBurstPause / 20) - 10); }, 1, 4},
      {"a pause", [](MAS::Script& s) { s.Wait(static_cast<int>(kBurstPause / 20) + 2); }, 2, 4},
      {"a notch on the other scroller",
       [over, &stretch](MAS::Script& s) {
         s.Move(stretch.x() + stretch.w() / 2, stretch.y() + stretch.h() / 2).Wheel(-1).Wait(1).Move(over.x, over.y);
       },
       3, 4},
      {"a click on the scroller's arrow",
       [&angle](MAS::Script& s) { s.Click(angle.x() + angle.w() - 2, angle.y() + angle.h() / 2).Wait(1); }, 3, 5},
  };
  for (const Case& c : cases) {
    script().Call([] {
      tile[0]->angle[0] = 0;
      tile[0]->stretch[0] = 100;
      fillobjvalues();
      session.history.reset();
    });
    script().Move(over.x, over.y).Wait(1);
    for (int i = 0; i < 3; ++i) script().Wheel(-1).Wait(5);
    c.act(script());
    script().Move(over.x, over.y).Wheel(-1).Wait(1).Call([c] {
      SCOPED_TRACE(c.between);
      EXPECT_EQ(tile[0]->angle[0], c.angle);
      EXPECT_EQ(session.history.steps(), c.steps);
      EXPECT_EQ(session.history.undoname(), "turn arm");
    });
    // One undo takes back every notch of the last burst.
    script().Ctrl('z').Wait(1).Call([c] {
      SCOPED_TRACE(c.between);
      EXPECT_EQ(tile[0]->angle[0], c.steps == 1 ? 0 : c.angle - 1);
    });
  }
  Run();
}

TEST_F(History, PastTheCapTheOldestStepsGoAndTheNewestStays) {
  // Each step changes a 100 x 100 picture: about 40 KB a step.
  tile[0]->Create(100, 100);
  tile[0]->Clear(MAS::Color(0, 0, 0));
  tile[0]->hasbitmap = true;
  script().Call([] { session.history.setlimit(150 * 1024); });
  script().Call([] {
    // Recorded one by one: within a scripted call the call itself is the
    // outermost Change.
    for (int i = 1; i <= 8; ++i) {
      tile[0]->Clear(MAS::Color(i * 20, 0, 0));
      session.history.record("paint " + std::to_string(i), {}, currentview());
    }
    EXPECT_LE(session.history.bytes(), 150u * 1024);
    EXPECT_LT(session.history.steps(), 8u);
    EXPECT_GE(session.history.steps(), 2u);
    EXPECT_EQ(session.history.undoname(), "paint 8");
    // One step alone past the cap is kept: the last change can be undone.
    session.history.setlimit(1024);
    EXPECT_EQ(session.history.steps(), 1u);
    session.history.undo();
    EXPECT_EQ(getr(tile[0]->GetPixel(5, 5)), 7 * 20);
    EXPECT_FALSE(session.history.canundo());
  });
  Run();
}

class HistoryConfigured : public History {
 protected:
  HistoryConfigured() { extra_config_ = "[cutout]\nundo_megabytes = 3\n"; }
};

TEST_F(HistoryConfigured, TheCapComesFromTheSettings) { EXPECT_EQ(session.history.limit(), 3u << 20); }

TEST_F(History, TheCapDefaultsTo256Megabytes) { EXPECT_EQ(session.history.limit(), 256u << 20); }

}  // namespace
