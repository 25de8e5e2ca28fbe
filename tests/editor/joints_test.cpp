// Joints in the editor: the object list's Parent... and Pivot... windows,
// worked by keys; each is one undo step that keeps every picture where it
// is, and undo puts the document's joints back. The canvas marks the
// selected pivot and moves it with Ctrl+drag; the object's values under
// the canvas, its drag and its nudges carry whatever hangs on it.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/joint_overlay.h"
#include "commands/joint_windows.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/open_rig.h"
#include "document/preferences.h"
#include "document/session.h"
#include "editor_session.h"
#include "sprite/rigging.h"

namespace {

void GivePicture(int object, int w, int h, int r, int g, int b) {
  tile[object]->Create(w, h);
  tile[object]->Clear(MAS::Color(r, g, b));
  tile[object]->hasbitmap = true;
}

std::vector<Fields> FieldsOf(int object) {
  std::vector<Fields> fields;
  for (int f = 0; f < kFrames; ++f) fields.push_back(fieldsof(*tile[object], f));
  return fields;
}

PicturePoint PivotOf(int object) {
  PicturePoint pivot;
  readrig([&](const SpriteDocument& d) { pivot = pivotof(d, object); });
  return pivot;
}

int ParentOf(int object) {
  int parent = kNoParent;
  readrig([&](const SpriteDocument& d) { parent = parentof(d, object); });
  return parent;
}

std::vector<std::string> EntriesOf(const MAS::ListBox& list) {
  std::vector<std::string> entries;
  for (int i = 0; i < list.Size(); ++i) entries.push_back(list.GetItemText(i));
  return entries;
}

// A body, 40 x 20, and an arm, 10 x 30, beside it; the body turned in frame 3.
class Joints : public EditorSession {
 public:
  using EditorSession::ClickOn;
  using EditorSession::script;

 protected:
  static constexpr int kBody = 0, kArm = 1;
  static constexpr int kPivotEntry = 6, kParentEntry = 5;

  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"body", "arm"});
    GivePicture(kBody, 40, 20, 200, 0, 0);
    GivePicture(kArm, 10, 30, 0, 0, 200);
    for (int f = 0; f < kFrames; ++f) {
      tile[kArm]->x[f] = 25;
      tile[kArm]->y[f] = 10;
    }
    tile[kBody]->angle[3] = 64;
  }

  // Replaces the number in the focused spin box.
  MAS::Script& TypeNumber(const std::string& number) {
    script().Key(KEY_END);
    for (int i = 0; i < 10; ++i) script().Key(KEY_BACKSPACE, 8);
    return script().Type(number);
  }
};

TEST_F(Joints, PivotWindowOpensOnThePivotWithXFocusedAndEnterAppliesBothBoxes) {
  const std::vector<Fields> arm = FieldsOf(kArm);
  ContextMenu(dlg->objlist, kArm, kPivotEntry).Call([] {
    auto* window = dynamic_cast<PivotWindow*>(TopDialog());
    ASSERT_NE(window, nullptr) << "no Pivot window on top";
    EXPECT_EQ(window->xspin.GetPosition(), 5);  // the picture's centre
    EXPECT_EQ(window->yspin.GetPosition(), 15);
    EXPECT_TRUE(window->xspin.HasFocus());
  });
  TypeNumber("4.5").Key(KEY_TAB);
  TypeNumber("2").Key(KEY_ENTER, '\r').Wait(1);
  Run();
  EXPECT_EQ(PivotOf(kArm), (PicturePoint{4.5, 2}));
  EXPECT_EQ(FieldsOf(kArm), arm);  // the picture stays in every frame
  EXPECT_EQ(session.history.steps(), 1u);
  EXPECT_EQ(session.history.undoname(), "pivot of arm");
  session.history.undo();
  EXPECT_EQ(PivotOf(kArm), (PicturePoint{5, 15}));
  EXPECT_TRUE(extension.joints.empty());
  session.history.redo();
  EXPECT_EQ(PivotOf(kArm), (PicturePoint{4.5, 2}));
}

TEST_F(Joints, EscapeClosesEitherWindowChangingNothing) {
  for (int entry : {kPivotEntry, kParentEntry}) {
    ContextMenu(dlg->objlist, kArm, entry);
    if (entry == kPivotEntry) TypeNumber("3");
    else script().Key(KEY_DOWN);
    script().Key(KEY_ESC).Wait(1).Call([] { EXPECT_EQ(TopDialog(), dlg); });
  }
  Run();
  EXPECT_EQ(session.history.steps(), 0u);
  EXPECT_TRUE(extension.joints.empty());
}

TEST_F(Joints, ParentWindowListsNoneAndTheObjectsThatMakeNoLoopWithTheParentSelected) {
  ContextMenu(dlg->objlist, kArm, kParentEntry).Call([] {
    auto* window = dynamic_cast<ParentWindow*>(TopDialog());
    ASSERT_NE(window, nullptr) << "no Parent window on top";
    EXPECT_EQ(EntriesOf(window->parentlist), (std::vector<std::string>{"(none)", "body"}));
    EXPECT_EQ(window->parentlist.Selection(), 0);
    EXPECT_TRUE(window->parentlist.HasFocus());
  });
  script().Key(KEY_DOWN).Key(KEY_ENTER, '\r').Wait(1).Call([] { EXPECT_EQ(ParentOf(kArm), kBody); });
  // The body may not hang on its arm; the arm's window shows its parent.
  ContextMenu(dlg->objlist, kBody, kParentEntry).Call([] {
    auto* window = dynamic_cast<ParentWindow*>(TopDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(EntriesOf(window->parentlist), (std::vector<std::string>{"(none)"}));
  });
  script().Key(KEY_ESC).Wait(1);
  ContextMenu(dlg->objlist, kArm, kParentEntry).Call([] {
    auto* window = dynamic_cast<ParentWindow*>(TopDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentlist.Selection(), 1);
  });
  script().Key(KEY_ESC).Wait(1);
  const std::vector<Fields> arm = FieldsOf(kArm);
  Run();
  EXPECT_EQ(FieldsOf(kArm), arm);
  EXPECT_EQ(session.history.steps(), 1u);
  EXPECT_EQ(session.history.undoname(), "parent of arm");
  session.history.undo();
  EXPECT_EQ(ParentOf(kArm), kNoParent);
  EXPECT_TRUE(extension.joints.empty());
}

TEST_F(Joints, TheSelectedObjectsPivotIsMarkedWhiteOnBlack) {
  dlg->objlist.SetSelection(kArm);
  // The arm's pivot, its picture's centre, stands at (25, 10): canvas pixel
  // (225, 160) at zoom 1. Its centre is white, black lies beside the arms.
  script().Wait(2).Call([this] {
    const int x = dlg->canvas.x() + 225, y = dlg->canvas.y() + 160;
    for (const auto& [dx, dy, white] : std::vector<std::tuple<int, int, bool>>{
             {0, 0, true}, {4, 0, true}, {0, -4, true}, {1, 1, false}, {5, 0, false}, {-1, -1, false}}) {
      const int c = getpixel(driver().Shown(), x + dx, y + dy);
      const int want = white ? 255 : 0;
      EXPECT_TRUE(getr(c) == want && getg(c) == want && getb(c) == want) << "at " << dx << ", " << dy;
    }
  });
  Run();
}

TEST_F(Joints, CtrlDragMovesThePivotAndLeavesThePictureThenADragPutsThePivotAtThePointer) {
  dlg->objlist.SetSelection(kArm);
  const std::vector<Fields> arm = FieldsOf(kArm);
  const int x = dlg->canvas.x() + 200, y = dlg->canvas.y() + 150;  // the frame's origin
  script().Hold(KB_CTRL_FLAG).Drag(x + 25, y + 10, x + 28, y).Hold(0).Wait(1).Call([arm] {
    // Frame point (28, 0) lies on the arm's picture at (5 + 3, 15 - 10).
    EXPECT_EQ(PivotOf(kArm), (PicturePoint{8, 5}));
    EXPECT_EQ(FieldsOf(kArm), arm);
    EXPECT_EQ(session.history.undoname(), "pivot of arm");
  });
  script().Drag(x + 20, y + 20, x + 30, y + 20).Wait(1);
  Run();
  // The pivot at (30, 20) puts the centre 3 left of it and 10 below.
  EXPECT_EQ(tile[kArm]->x[0], 27);
  EXPECT_EQ(tile[kArm]->y[0], 30);
  EXPECT_EQ(tile[kArm]->x[1], 25);
  EXPECT_EQ(session.history.steps(), 2u);
  session.history.undo();
  EXPECT_EQ(FieldsOf(kArm), arm);
  session.history.undo();
  EXPECT_TRUE(extension.joints.empty());
}

// The arm hangs on the body, its pivot 25 right of the body's and 10 below.
struct FollowCase {
  const char* name;
  std::function<void(Joints&)> steps;  // on the body, selected
  Fields arm;                          // the arm's fields in frame 0 after
};

void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

class Following : public Joints, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(Following, TheBodysOwnValuesCarryItsArmAndUndoPutsItBack) {
  ASSERT_EQ(rig([](SpriteDocument& d) { return setparent(d, kArm, kBody); }), "");
  dlg->objlist.SetSelection(kBody);
  const std::vector<Fields> arm = FieldsOf(kArm), body = FieldsOf(kBody);
  GetParam().steps(*this);
  Run();
  EXPECT_EQ(fieldsof(*tile[kArm], 0), GetParam().arm);
  EXPECT_EQ(fieldsof(*tile[kArm], 1), arm[1]);
  while (session.history.canundo()) session.history.undo();
  EXPECT_EQ(FieldsOf(kArm), arm);
  EXPECT_EQ(FieldsOf(kBody), body);
  EXPECT_EQ(ParentOf(kArm), kBody);
}

// Clicks on the far arrow of a scroller.
void ClickUp(Joints& t, const MAS::Scroller& s, int times) {
  for (int i = 0; i < times; ++i) t.script().Click(s.x() + s.w() - 2, s.y() + s.h() / 2);
  t.script().Wait(1);
}

INSTANTIATE_TEST_SUITE_P(
    BodyEdits, Following,
    ::testing::Values(
        // A quarter turn clockwise takes (25, 10) to (-10, 25).
        FollowCase{"AngleScroller", [](Joints& t) { ClickUp(t, dlg->anglescroller, 64); }, {-10, 25, 64, 100, false}},
        FollowCase{"StretchScroller", [](Joints& t) { ClickUp(t, dlg->stretchscroller, 100); },
                   {50, 20, 0, 200, false}},
        // Upside down about the body's pivot.
        FollowCase{"Flip", [](Joints& t) { t.ClickOn(dlg->flipbox).Wait(1); }, {25, -10, 0, 100, true}},
        FollowCase{"ShiftRightArrow",
                   [](Joints& t) {
                     t.script().Call([] { dlg->SetFocus(&dlg->canvas); }).Key(KEY_RIGHT, 0, KB_SHIFT_FLAG).Wait(1);
                   },
                   {35, 10, 0, 100, false}},
        FollowCase{"Drag",
                   [](Joints& t) {
                     const int x = dlg->canvas.x() + 200, y = dlg->canvas.y() + 150;
                     t.script().Drag(x + 5, y + 5, x - 5, y + 20).Wait(1);
                   },
                   {20, 30, 0, 100, false}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Joints, TweeningTheBodyTurnsTheArmWithItAndPastingAFrameKeepsItOnTheBody) {
  tile[kBody]->angle[6] = 64;
  ASSERT_EQ(rig([](SpriteDocument& d) { return setparent(d, kArm, kBody); }), "");
  dlg->objlist.SetSelection(kBody);
  script().Call([] {
    exrange.start = 2;
    exrange.finish = 6;
  });
  ContextMenu(dlg->framelist, 2, 5);
  ClickInTweenWindow("Selected object");
  ClickInTweenWindow("Linear");
  ClickInTweenWindow("OK").Call([] {
    // An eighth of a turn takes (25, 10) to (10.6, 24.7).
    EXPECT_EQ(fieldsof(*tile[kArm], 4), (Fields{11, 25, 32, 100, false}));
    EXPECT_EQ(session.history.undoname(), "tween body 2-6");
  });
  ContextMenu(dlg->framelist, 6, 1);
  ContextMenu(dlg->framelist, 1, 2);
  Run();
  EXPECT_EQ(session.history.undoname(), "paste frame 1");
  EXPECT_EQ(fieldsof(*tile[kBody], 1).angle, 64);
  EXPECT_EQ(fieldsof(*tile[kArm], 1), fieldsof(*tile[kArm], 6));
  readrig([](const SpriteDocument& d) {
    const Pose pasted = ownpose(d, kArm, 1), copied = ownpose(d, kArm, 6);
    EXPECT_NEAR(pasted.x, copied.x, 0.5);
    EXPECT_NEAR(pasted.y, copied.y, 0.5);
    EXPECT_NEAR(pasted.angle, copied.angle, 0.5);
  });
}

// Deleting the body lets its arm go where it stands in every frame; in
// frame 3, where the body was turned, the arm's values are then its own.
TEST_F(Joints, DeletingAParentLeavesItsChildWhereItStands) {
  ASSERT_EQ(rig([](SpriteDocument& d) { return setparent(d, kArm, kBody); }), "");
  const std::vector<Fields> arm = FieldsOf(kArm);
  ContextMenu(dlg->objlist, kBody, 2).Key(KEY_ENTER, '\r').Wait(1).Call([arm] {
    ASSERT_EQ(tiles, 1);
    EXPECT_EQ(ParentOf(0), kNoParent);
    EXPECT_EQ(FieldsOf(0), arm);
    dlg->objlist.SetSelection(0);
    chooseframe(3);
  });
  ClickUp(*this, dlg->anglescroller, 1);
  Run();
  EXPECT_EQ(fieldsof(*tile[0], 3), (Fields{25, 10, 1, 100, false}));
}

bool WhiteAt(MAS::HeadlessDriver& driver, int cx, int cy) {
  const int c = getpixel(driver.Shown(), dlg->canvas.x() + cx, dlg->canvas.y() + cy);
  return getr(c) == 255 && getg(c) == 255 && getb(c) == 255;
}

// The line from the body's pivot, canvas pixel (200, 150), to the arm's,
// (225, 160), crosses (210, 154) on the red body.
TEST_F(Joints, ShowJointsDrawsALineFromParentToChildAndTheChoiceIsKept) {
  ASSERT_EQ(rig([](SpriteDocument& d) { return setparent(d, kArm, kBody); }), "");
  script().Wait(1).Call([this] {
    EXPECT_FALSE(dlg->viewmenu.Checked(VIEW_SHOW_JOINTS));
    EXPECT_FALSE(WhiteAt(driver(), 210, 154));
  });
  PickMenu(1, VIEW_SHOW_JOINTS).Wait(1).Call([this] {
    EXPECT_TRUE(dlg->viewmenu.Checked(VIEW_SHOW_JOINTS));
    EXPECT_TRUE(WhiteAt(driver(), 210, 154));
    EXPECT_EQ(preference("show_joints", 0, 0, 1), 1);
  });
  PickMenu(1, VIEW_SHOW_JOINTS).Wait(1).Call([this] {
    EXPECT_FALSE(WhiteAt(driver(), 210, 154));
    EXPECT_EQ(preference("show_joints", 1, 0, 1), 0);
  });
  Run();
  EXPECT_EQ(session.history.steps(), 0u);
}

class JointsShownAtStart : public Joints {
 protected:
  JointsShownAtStart() { extra_config_ = "[cutout]\nshow_joints = 1\n"; }
};

TEST_F(JointsShownAtStart, WhenAllegroCfgSaysSo) {
  script().Wait(1).Call([] {
    EXPECT_TRUE(showjoints);
    EXPECT_TRUE(dlg->viewmenu.Checked(VIEW_SHOW_JOINTS));
  });
  Run();
}

}  // namespace
