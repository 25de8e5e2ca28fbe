/*
 * Drives the main window's frame list, export range controls and frame copy and paste with
 * scripted input, then checks the document's globals and the labels. Clicks, keys and Call()
 * blocks are queued and played in order by Run(); plain statements before Run() therefore act on
 * the starting state, and a change needed midway has to go inside Call(). The current frame and
 * the list's selection are separate values, and several tests depend on them differing.
 */
#include <gtest/gtest.h>

#include <string>

#include "canvas/input_state.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "editor_session.h"

namespace {

class Frames : public EditorSession {};

TEST_F(Frames, ChoosingAFrameWithObjectsShowsThatFrame) {
  MakeObjects({"o0"});
  tile[0]->angle[2] = 40;
  MAS::Point p = dlg->framelist.RowCentre(2);
  script().Click(p.x, p.y).Wait(1);
  Run();
  EXPECT_EQ(frame, 2);
  EXPECT_STREQ(dlg->labels[8].GetText(), "Frame: 2");
  EXPECT_STREQ(dlg->labels[9].GetText(), "Object: o0");
  EXPECT_EQ(dlg->anglescroller.GetPosition(), 40);
}

TEST_F(Frames, ChoosingAFrameWithoutObjectsMovesOnlyTheListSelection) {
  MAS::Point p = dlg->framelist.RowCentre(3);
  script().Click(p.x, p.y).Wait(1);
  ClickOn(dlg->setstartbutton);
  Run();
  EXPECT_EQ(frame, 0);
  EXPECT_STREQ(dlg->labels[8].GetText(), "");
  EXPECT_EQ(dlg->framelist.Selection(), 3);
  EXPECT_EQ(exrange.start, 3);  // the list's selection, not the current frame
}

TEST_F(Frames, SetStartAndFinishWriteTheRangeLabel) {
  dlg->framelist.SetSelection(5);
  ClickOn(dlg->setstartbutton);
  // Checked midway, while the finish is still at its starting value of 0.
  script().Wait(1).Call([&] { EXPECT_STREQ(dlg->labels[16].GetText(), "Export from 5 to 0"); });
  script().Call([&] { dlg->framelist.SetSelection(9); });
  ClickOn(dlg->setfinishbutton);
  Run();
  EXPECT_EQ(exrange.start, 5);
  EXPECT_EQ(exrange.finish, 9);
  EXPECT_STREQ(dlg->labels[16].GetText(), "Export from 5 to 9");
}

TEST_F(Frames, RenameFrameChangesOnlyTheSelectedEntry) {
  // 7 has neighbours on both sides to check afterwards; 255 is the last of the 256 entries.
  for (int target : {7, 255}) {
    SCOPED_TRACE(target);
    dlg->framelist.SetSelection(target);
    ClickOn(dlg->renframebutton);
    script().Wait(1).Type("jump").Key(KEY_ENTER, '\r').Wait(1);
    Run();
    EXPECT_EQ(FrameName(target), "jump");
    EXPECT_EQ(dlg->framelist.Selection(), target);
    EXPECT_EQ(frame, 0);
    EXPECT_EQ(dlg->framelist.Size(), 256);
  }
  EXPECT_EQ(FrameName(6), "6");
  EXPECT_EQ(FrameName(8), "8");
}

TEST_F(Frames, CopyThenPasteMakesAnotherFrameEqual) {
  MakeObjects({"o0", "o1"});
  frame = 3;
  for (int i = 0; i < 2; ++i) {
    Tile& t = *tile[i];
    // Each field gets a value of its own, so one that the paste skips would show up in frame 7.
    t.x[3] = static_cast<int16_t>(-5 - i);
    t.y[3] = 12;
    t.angle[3] = 64;
    t.stretch[3] = 150;
    t.visible[3] = 0;
    t.flip[3] = 1;
  }
  ClickOn(dlg->copyframebutton);
  // The frame changes inside the script, between copy and paste. Set before Run(), 7 would also be
  // the frame copied from.
  script().Wait(1).Call([&] {
    EXPECT_FALSE(dlg->pasteframebutton.Disabled());
    frame = 7;
  });
  ClickOn(dlg->pasteframebutton);
  Run();
  for (int i = 0; i < 2; ++i) {
    const Tile& t = *tile[i];
    EXPECT_EQ(t.x[7], -5 - i);
    EXPECT_EQ(t.y[7], 12);
    EXPECT_EQ(t.angle[7], 64);
    EXPECT_EQ(t.stretch[7], 150);
    EXPECT_EQ(t.visible[7], 0);
    EXPECT_EQ(t.flip[7], 1);
    EXPECT_EQ(t.x[6], 0);
  }
  // The paste has to refresh the controls as well, since frame 7 was never chosen in the list.
  EXPECT_EQ(dlg->anglescroller.GetPosition(), 64);
  EXPECT_FALSE(dlg->visiblebox.Selected());
}

TEST_F(Frames, CopyWithoutObjectsLeavesPasteDisabled) {
  ClickOn(dlg->copyframebutton);
  Run();
  EXPECT_EQ(board->count, 0);
  EXPECT_TRUE(dlg->pasteframebutton.Disabled());
}

TEST_F(Frames, PasteAfterDeletionsTouchesOnlyExistingObjects) {
  MakeObjects({"o0", "o1", "o2"});
  // The copy holds 10, 20 and 30 for the three objects; after two deletions only the first entry
  // has an object to go to.
  for (int i = 0; i < 3; ++i) tile[i]->x[0] = static_cast<int16_t>(10 * (i + 1));
  ClickOn(dlg->copyframebutton);
  script().Wait(1).Call([&] { dlg->objlist.SetSelection(0); });
  ClickOn(dlg->delobjbutton);
  script().Wait(1).Key(KEY_ENTER, '\r').Wait(1);
  ClickOn(dlg->delobjbutton);
  script().Wait(1).Key(KEY_ENTER, '\r').Wait(1).Call([&] { frame = 4; });
  ClickOn(dlg->pasteframebutton);
  Run();
  ASSERT_EQ(tiles, 1);
  EXPECT_EQ(tile[0]->x[4], 10);  // entry 0 goes to whatever stands at index 0
  EXPECT_EQ(board->count, 3);
}

TEST_F(Frames, SpinBoxesSetTheRectangleCorners) {
  const MAS::SpinBox& s = dlg->x2spin;
  script().Click(s.x() + s.w() - 4, s.y() + 4).Wait(1);  // the up arrow, top right
  ClickOn(dlg->y1spin);
  script().Key(KEY_END);
  // Eight backspaces from the end clear the old number, so the typed -12 replaces it instead of
  // being added to it.
  for (int i = 0; i < 8; ++i) script().Key(KEY_BACKSPACE, 8);
  script().Type("-12").Key(KEY_ENTER, '\r').Wait(1);
  Run();
  EXPECT_EQ(exrange.x2, 1);
  EXPECT_EQ(exrange.y1, -12);
  EXPECT_EQ(exrange.x1, 0);
}

TEST_F(Frames, SetExportRangeArmsTheCanvas) {
  ClickOn(dlg->exrangebutton);
  Run();
  EXPECT_TRUE(setexrange);
  EXPECT_STREQ(dlg->exrangebutton.GetText(), "draw the range");
  exrange.x1 = 4;
  exrange.y2 = -8;
  // exrange was changed directly, so these calls are needed to bring the spin boxes in line and
  // give the button its usual text back.
  setspinner();
  resetBexrange();
  EXPECT_EQ(dlg->x1spin.GetPosition(), 4.0);
  EXPECT_EQ(dlg->y2spin.GetPosition(), -8.0);
  EXPECT_STREQ(dlg->exrangebutton.GetText(), "SET EXPORT RANGE");
}

}  // namespace
