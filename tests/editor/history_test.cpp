// The history's own rules: a gesture is one step however many ticks it
// lasts, separate gestures are separate steps, a new step drops what was
// undone, and the steps stay within their memory cap by letting the oldest
// go, the newest always kept.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "app/main_window.h"
#include "document/document.h"
#include "document/history.h"
#include "document/operations.h"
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
  EXPECT_EQ(history.steps(), 3u);
}

TEST_F(History, ANewStepDropsWhatWasUndone) {
  ClickAngleArrow();
  ClickOn(dlg->flipbox).Wait(1);
  script().Ctrl('z').Wait(1).Call([] { EXPECT_TRUE(history.canredo()); });
  ClickOn(dlg->visiblebox).Wait(1);
  Run();
  EXPECT_FALSE(history.canredo());
  EXPECT_EQ(history.undoname(), "hide arm");
  EXPECT_EQ(history.steps(), 2u);
  EXPECT_EQ(tile[0]->flip[0], 0);
}

TEST_F(History, PastTheCapTheOldestStepsGoAndTheNewestStays) {
  // Each step changes a 100 x 100 picture: about 40 KB a step.
  tile[0]->Create(100, 100);
  tile[0]->Clear(MAS::Color(0, 0, 0));
  tile[0]->hasbitmap = true;
  script().Call([] { history.setlimit(150 * 1024); });
  script().Call([] {
    // Recorded one by one: within a scripted call the call itself is the
    // outermost Change.
    for (int i = 1; i <= 8; ++i) {
      tile[0]->Clear(MAS::Color(i * 20, 0, 0));
      history.record("paint " + std::to_string(i), {}, currentview());
    }
    EXPECT_LE(history.bytes(), 150u * 1024);
    EXPECT_LT(history.steps(), 8u);
    EXPECT_GE(history.steps(), 2u);
    EXPECT_EQ(history.undoname(), "paint 8");
    // One step alone past the cap is kept: the last change can be undone.
    history.setlimit(1024);
    EXPECT_EQ(history.steps(), 1u);
    history.undo();
    EXPECT_EQ(getr(tile[0]->GetPixel(5, 5)), 7 * 20);
    EXPECT_FALSE(history.canundo());
  });
  Run();
}

class HistoryConfigured : public History {
 protected:
  HistoryConfigured() { extra_config_ = "[cutout]\nundo_megabytes = 3\n"; }
};

TEST_F(HistoryConfigured, TheCapComesFromTheSettings) { EXPECT_EQ(history.limit(), 3u << 20); }

TEST_F(History, TheCapDefaultsTo256Megabytes) { EXPECT_EQ(history.limit(), 256u << 20); }

}  // namespace
