// Joints in the editor: the object list's Parent... and Pivot... windows,
// worked by keys; each is one undo step that keeps every picture where it
// is, and undo puts the document's joints back.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/joint_windows.h"
#include "commands/main_window.h"
#include "document/document.h"
#include "document/open_rig.h"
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

}  // namespace
