/*
 * Drives the animation controls, the zoom menu and the mode menu by queued clicks and picks, and
 * compares the stored values with what the widgets show. The clicks take effect when Run() plays
 * the script, so checks follow it or sit in a Call step between clicks. The tests share one
 * object, tile[0], whose per-frame arrays are indexed by the global frame; neighbouring frames are
 * read to show that an edit stays in its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "canvas/view.h"
#include "commands/main_window.h"
#include "document/document.h"
#include "editor_session.h"

namespace {

class Values : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"a"});
  }
};

TEST_F(Values, StretchScrollerEndsStoreOneAndTwoHundred) {
  MAS::Scroller& s = dlg->stretchscroller;
  script().Click(s.x() + 1, s.y() + s.h() / 2).Wait(1);
  // More clicks than the way needs: from 100 down to 1 is 99 single steps, and from 1 up to 200 is
  // 199. The surplus shows that the value stops at its ends.
  for (int i = 0; i < 120; ++i) script().Click(s.x() + 1, s.y() + s.h() / 2);
  // Checked between the two rounds, as the second overwrites the value.
  script().Call([&] {
    EXPECT_EQ(tile[0]->stretch[0], 1);
    EXPECT_STREQ(dlg->labels[3].GetText(), "1%");
  });
  for (int i = 0; i < 220; ++i) script().Click(s.x() + s.w() - 2, s.y() + s.h() / 2);
  Run();
  EXPECT_EQ(tile[0]->stretch[0], 200);
  EXPECT_STREQ(dlg->labels[3].GetText(), "200%");
  EXPECT_EQ(tile[0]->stretch[1], 100);
}

TEST_F(Values, AngleScrollerStoresItsPositionInTheCurrentFrameOnly) {
  frame = 5;
  MAS::Scroller& s = dlg->anglescroller;
  for (int i = 0; i < 3; ++i) script().Click(s.x() + s.w() - 2, s.y() + s.h() / 2);
  Run();
  EXPECT_EQ(tile[0]->angle[5], 3);
  EXPECT_STREQ(dlg->labels[2].GetText(), "3");
  EXPECT_EQ(tile[0]->angle[4], 0);
}

TEST_F(Values, VisibleAndFlipChangeOnlyTheCurrentFrame) {
  frame = 2;
  ClickOn(dlg->visiblebox);
  ClickOn(dlg->flipbox);
  Run();
  EXPECT_EQ(tile[0]->visible[2], 0);
  EXPECT_EQ(tile[0]->flip[2], 1);
  EXPECT_EQ(tile[0]->visible[1], 1);
  EXPECT_EQ(tile[0]->flip[3], 0);
}

TEST_F(Values, ZoomChecksOneItemAndRepeatsHarmlessly) {
  PickMenu(2, 1);
  // Picking the checked item again must not uncheck it. Item i sets the zoom to 2 to the power i,
  // so 1 gives 2 and 3 gives 8.
  PickMenu(2, 1);
  Run();
  EXPECT_EQ(zoom, 2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg->zoommenu.Checked(i), i == 1);
  PickMenu(2, 3);
  Run();
  EXPECT_EQ(zoom, 8);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(dlg->zoommenu.Checked(i), i == 3);
}

TEST_F(Values, ModeSwitchShowsOneSetOfControlsAndKeepsEnabling) {
  // Offsets other than zero, so that the reset by the mode switch can be seen.
  offx = 30;
  offy = -4;
  PickMenu(1, 0);  // Edit single bitmap
  Run();
  EXPECT_TRUE(paintmode);
  EXPECT_EQ(offx, 0);
  EXPECT_EQ(offy, 0);
  EXPECT_TRUE(dlg->viewmenu.Checked(0));
  EXPECT_FALSE(dlg->viewmenu.Checked(1));
  MAS::Widget* animation[] = {&dlg->anglescroller, &dlg->stretchscroller, &dlg->visiblebox, &dlg->flipbox,
                              &dlg->labels[0],     &dlg->labels[1],         &dlg->labels[2],   &dlg->labels[3],
                              &dlg->labels[8],     &dlg->labels[9]};
  MAS::Widget* painting[] = {&dlg->penradio,    &dlg->ellipseradio, &dlg->rectradio,   &dlg->lineradio,
                             &dlg->fillradio,   &dlg->selectradio,  &dlg->mergebutton, &dlg->clearbutton,
                             &dlg->colorbutton, &dlg->labels[17],   &dlg->colbox};
  for (MAS::Widget* w : animation) EXPECT_TRUE(w->Hidden());
  for (MAS::Widget* w : painting) EXPECT_FALSE(w->Hidden());
  EXPECT_TRUE(dlg->exrangebutton.Disabled());
  EXPECT_FALSE(dlg->mergebutton.Disabled());
  for (MAS::RadioButton* radio : {&dlg->penradio, &dlg->ellipseradio, &dlg->rectradio, &dlg->lineradio,
                                  &dlg->fillradio, &dlg->selectradio})
    EXPECT_FALSE(radio->Disabled());
  EXPECT_TRUE(dlg->penradio.Selected());

  offx = 9;
  PickMenu(1, 1);  // Edit animation
  Run();
  EXPECT_FALSE(paintmode);
  EXPECT_EQ(offx, 0);
  for (MAS::Widget* w : animation) EXPECT_FALSE(w->Hidden());
  for (MAS::Widget* w : painting) EXPECT_TRUE(w->Hidden());
  EXPECT_FALSE(dlg->exrangebutton.Disabled());
  EXPECT_FALSE(dlg->renobjbutton.Disabled());
  // Going back does not simply enable the whole set: renobjbutton is enabled while delobjbutton is
  // disabled.
  EXPECT_TRUE(dlg->delobjbutton.Disabled());
}

}  // namespace
