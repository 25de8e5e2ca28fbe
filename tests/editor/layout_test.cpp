/*
 * Pins down how the main window looks when it opens: place, size, caption and flags of its
 * controls, their order as children, the labels, lists, menus and name windows. The expected
 * values are literal numbers for a 640 by 480 screen, read straight from dlg with no script
 * played. A second fixture opens the window on a larger screen to show what depends on the height.
 * The closing tests pick menu items, which act once the event loop runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "editor_session.h"

namespace {

class Layout : public EditorSession {};

// One expected row. A null caption means the text is not compared, while "" demands an empty one.
// Hidden and disabled are separate columns because they vary separately: mergebutton starts with
// both set, penradio hidden but enabled.
struct Placed {
  const char* name;
  const MAS::Widget* widget;
  int x, y, w, h;
  const char* caption;
  bool hidden, disabled, selected;
};

TEST_F(Layout, EveryControlStandsWhereItBelongsInItsStartingState) {
  // Built inside the test because the rows take addresses within *dlg; a table at namespace scope
  // would read dlg before any fixture had set it.
  const Placed table[] = {
      {"objlist", &dlg->objlist, 0, 50, 100, 330, "", false, false, false},
      {"newobjbutton", &dlg->newobjbutton, 5, 390, 90, 25, "NEW OBJECT", false, false, false},
      {"upbutton", &dlg->upbutton, 105, 200, 20, 20, "^", false, false, false},
      {"downbutton", &dlg->downbutton, 105, 230, 20, 20, "V", false, false, false},
      {"renobjbutton", &dlg->renobjbutton, 5, 450, 90, 25, "RENAME OBJ.", false, true, false},
      {"delobjbutton", &dlg->delobjbutton, 5, 420, 90, 25, "DELETE OBJ.", false, true, false},
      {"canvas", &dlg->canvas, 130, 50, 400, 300, "", false, false, false},
      {"objvalues", &dlg->objvalues, 130, 355, 400, 115, "Object values", false, false, false},
      {"objpanel", &dlg->objpanel, 129, 405, 310, 66, "", false, false, false},
      {"anglescroller", &dlg->anglescroller, 195, 433, 200, 10, "", false, true, false},
      {"stretchscroller", &dlg->stretchscroller, 195, 451, 200, 10, "", false, true, false},
      {"importbutton", &dlg->importbutton, 442, 425, 80, 20, "IMPORT PIC", false, true, false},
      {"browsebutton", &dlg->browsebutton, 442, 405, 80, 20, "BROWSE", false, true, false},
      {"pathbox", &dlg->pathbox, 195, 375, 325, 25, "", false, true, false},
      {"bgbox", &dlg->bgbox, 535, 355, 100, 115, "BG color", false, false, false},
      {"bgredslider", &dlg->bgredslider, 555, 373, 10, 90, "", false, false, false},
      {"bggreenslider", &dlg->bggreenslider, 580, 373, 10, 90, "", false, false, false},
      {"bgblueslider", &dlg->bgblueslider, 605, 373, 10, 90, "", false, false, false},
      {"framelist", &dlg->framelist, 535, 50, 100, 115, "", false, false, false},
      {"viewpanel", &dlg->viewpanel, 534, 267, 102, 85, "", false, false, false},
      {"onionskinbox", &dlg->onionskinbox, 540, 303, 75, 15, "Onionskin", false, false, false},
      {"transslider", &dlg->transslider, 540, 318, 90, 10, "", false, false, false},
      {"visiblebox", &dlg->visiblebox, 375, 412, 55, 15, "Visible", false, true, true},
      {"flipbox", &dlg->flipbox, 325, 412, 40, 15, "Flip", false, true, false},
      {"renframebutton", &dlg->renframebutton, 535, 208, 100, 19, "RENAME FRAME", false, false, false},
      {"copyframebutton", &dlg->copyframebutton, 535, 227, 100, 19, "COPY FRAME", false, false, false},
      {"pasteframebutton", &dlg->pasteframebutton, 535, 246, 100, 19, "PASTE FRAME", false, true, false},
      {"crosshairbox", &dlg->crosshairbox, 540, 275, 70, 15, "Crosshair", false, false, true},
      {"exrangepanel", &dlg->exrangepanel, 129, 3, 508, 44, "", false, false, false},
      {"exrangebutton", &dlg->exrangebutton, 135, 14, 130, 20, "SET EXPORT RANGE", false, false, false},
      {"x1spin", &dlg->x1spin, 295, 22, 65, 20, nullptr, false, false, false},
      {"y1spin", &dlg->y1spin, 385, 22, 65, 20, nullptr, false, false, false},
      {"x2spin", &dlg->x2spin, 475, 22, 65, 20, nullptr, false, false, false},
      {"y2spin", &dlg->y2spin, 565, 22, 65, 20, nullptr, false, false, false},
      {"penradio", &dlg->penradio, 140, 412, 80, 15, "Pen", true, false, true},
      {"ellipseradio", &dlg->ellipseradio, 220, 412, 80, 15, "Ellipse", true, false, false},
      {"lineradio", &dlg->lineradio, 140, 432, 80, 15, "Line", true, false, false},
      {"fillradio", &dlg->fillradio, 220, 432, 80, 15, "Fill", true, false, false},
      {"selectradio", &dlg->selectradio, 220, 452, 80, 15, "Select", true, false, false},
      {"rectradio", &dlg->rectradio, 140, 452, 80, 15, "Rectangle", true, false, false},
      {"setstartbutton", &dlg->setstartbutton, 535, 168, 100, 19, "SET START", false, false, false},
      {"setfinishbutton", &dlg->setfinishbutton, 535, 188, 100, 19, "SET FINISH", false, false, false},
      {"mergebutton", &dlg->mergebutton, 380, 448, 50, 19, "MERGE", true, true, false},
      {"clearbutton", &dlg->clearbutton, 380, 428, 50, 19, "CLEAR", true, true, false},
      {"colorbutton", &dlg->colorbutton, 320, 448, 50, 19, "COLOR", true, false, false},
      {"exportbutton", &dlg->exportbutton, 442, 445, 80, 20, "EXPORT PIC", false, true, false},
      {"colbox", &dlg->colbox, 330, 415, 30, 30, "", true, false, false},
  };
  for (const Placed& p : table) {
    // The expectations below don't stop at a failure, so the control's name has to go with every
    // message from the loop.
    SCOPED_TRACE(p.name);
    const MAS::Widget& w = *p.widget;
    EXPECT_EQ(w.x(), p.x);
    EXPECT_EQ(w.y(), p.y);
    EXPECT_EQ(w.w(), p.w);
    EXPECT_EQ(w.h(), p.h);
    // The four spin boxes have null here; where they start is checked through GetPosition() in a
    // later test.
    if (p.caption) {
      EXPECT_STREQ(w.GetText(), p.caption);
    }
    EXPECT_EQ(w.Hidden(), p.hidden);
    EXPECT_EQ(w.Disabled(), p.disabled);
    EXPECT_EQ(w.Selected(), p.selected);
  }
}

// Children are drawn in the order they were added, so an index here is also a depth. Adding a
// control in the middle shifts the indexes after it, and the numbers below must follow.
TEST_F(Layout, ControlsAreAddedInDrawingOrderLabelsLast) {
  const auto& c = dlg->Children();
  // An ASSERT, not an EXPECT, since the lines below index up to c[50 + 17], the last of the 68
  // children, and must not run on a shorter list.
  ASSERT_EQ(c.size(), 50u + 18u);
  EXPECT_EQ(c[0], &dlg->clearscreen);
  EXPECT_EQ(c[1], &dlg->objlist);
  // The canvas's focus ring lies under it, which covers all but the ring.
  EXPECT_EQ(c[7], &dlg->canvasring);
  EXPECT_EQ(c[8], &dlg->canvas);
  EXPECT_EQ(c[29], &dlg->menubar);
  EXPECT_EQ(c[49], &dlg->colbox);
  for (int i = 0; i < 18; ++i) EXPECT_EQ(c[50 + i], &dlg->labels[i]);
}

TEST_F(Layout, LabelsStartWithTheirTextsAtTheirPlaces) {
  // Labels 6, 14 and 15 have no row. Labels 8 and 9 start empty, and 9 later shows the selected
  // object's name; 17 is the one that starts hidden.
  const struct {
    int index, x, y;
    const char* text;
    bool hidden;
  } table[] = {
      {0, 140, 435, "Angle:", false},  {1, 140, 453, "Stretch:", false}, {2, 400, 435, "0", false},
      {3, 400, 453, "100%", false},    {4, 140, 380, "Path:", false},    {5, 0, 0, "", false},
      {7, 540, 334, "transparency", false}, {8, 140, 412, "", false},   {9, 200, 412, "", false},
      {10, 546, 26, "Y2:", false},     {11, 456, 26, "X2:", false},      {12, 366, 26, "Y1:", false},
      {13, 276, 26, "X1:", false},     {16, 276, 6, "Export from 0 to 0", false}, {17, 390, 410, "Layer", true},
  };
  for (const auto& t : table) {
    SCOPED_TRACE(t.index);
    const MAS::Label& l = dlg->labels[t.index];
    EXPECT_EQ(l.x(), t.x);
    EXPECT_EQ(l.y(), t.y);
    EXPECT_STREQ(l.GetText(), t.text);
    EXPECT_EQ(l.Hidden(), t.hidden);
  }
}

TEST_F(Layout, ListsMenusAndValuesStartAsTheWindowIsOpened) {
  EXPECT_EQ(dlg->objlist.Size(), 0);
  EXPECT_EQ(selected(), -1);
  // Stops the test if the count is wrong, as the loop reads 256 names. A frame that was never
  // renamed is listed by its number, counted from "0" to "255".
  ASSERT_EQ(dlg->framelist.Size(), 256);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(FrameName(i), std::to_string(i));
  EXPECT_EQ(dlg->framelist.Selection(), 0);
  EXPECT_EQ(dlg->anglescroller.GetPosition(), 0);
  // With no object the scroller stands at 100. Once an object is shown it stands one below the
  // stretch, so an object at 100% gives 99.
  EXPECT_EQ(dlg->stretchscroller.GetPosition(), 100);
  for (const MAS::SpinBox* s : {&dlg->x1spin, &dlg->y1spin, &dlg->x2spin, &dlg->y2spin})
    EXPECT_EQ(s->GetPosition(), 0.0);
  // Item i stands for a zoom of 2 to the power i, so item 0 is 1x and item 3 is 8x. One of the
  // four is checked at a time.
  EXPECT_TRUE(dlg->zoommenu.Checked(0));
  for (int i = 1; i < 4; ++i) EXPECT_FALSE(dlg->zoommenu.Checked(i));
  EXPECT_FALSE(dlg->viewmenu.Checked(0));
  EXPECT_TRUE(dlg->viewmenu.Checked(1));
  EXPECT_FALSE(dlg->addwindow.Running());
  EXPECT_EQ(driver().Title(), "Cutout - untitled");
}

TEST_F(Layout, NameWindowsWaitAtTheMiddleOfTheScreen) {
  // The casts give both elements the type NameWindow*, without which the braced list has no single
  // element type to deduce.
  for (NameWindow* w : {static_cast<NameWindow*>(&dlg->addwindow), static_cast<NameWindow*>(&dlg->renamewindow)}) {
    // x and y are the outer corner, here 220 and 140, while the 200 by 100 below is the client
    // area. The borders are therefore taken off first: the left one twice for the width, the title
    // side and one border for the height.
    EXPECT_EQ(w->x(), 640 / 2 - 100);
    EXPECT_EQ(w->y(), 480 / 2 - 100);
    EXPECT_EQ(w->w() - 2 * w->ClientLeft(), 200);
    EXPECT_EQ(w->h() - w->ClientTop() - w->ClientLeft(), 100);
  }
}

class TallScreen : public EditorSession {
 protected:
  // Set in the constructor because GoogleTest runs it before SetUp(), so the size is known by the
  // time the session is set up.
  TallScreen() {
    screen_w_ = 800;
    screen_h_ = 600;
  }
};

// Delete and rename keep their distance from the bottom edge: 480 - 60 = 420 becomes 600 - 60 =
// 540, and 480 - 30 = 450 becomes 600 - 30 = 570. The new-object button stays at 390 from the top.
TEST_F(TallScreen, OnlyTheObjectButtonsFollowTheScreenHeight) {
  EXPECT_EQ(dlg->delobjbutton.y(), 540);
  EXPECT_EQ(dlg->renobjbutton.y(), 570);
  EXPECT_EQ(dlg->newobjbutton.y(), 390);
  EXPECT_EQ(dlg->canvas.x(), 130);
}

TEST_F(Layout, PickingAMenuItemReachesTheHandlerAsItsIdentifier) {
  // PickMenu takes the menu's index and then the item's, both from 0. It only queues the pick; the
  // check mark moves when Run() plays it.
  PickMenu(2, 2);  // Zoom, "4x"
  Run();
  EXPECT_TRUE(dlg->zoommenu.Checked(2));
  EXPECT_FALSE(dlg->zoommenu.Checked(0));
}

TEST_F(Layout, FileExitEndsTheLoop) {
  PickMenu(0, FILE_EXIT);
  // Calls the window's own loop in place of Run(), so that the queued Exit is what has to bring it
  // back.
  dlg->Execute();  // no close button needed: Exit must end it
  EXPECT_FALSE(dlg->Running());
}

}  // namespace
