/*
 * Drives the commands on objects (new, rename, delete, move, clear) and checks that the object
 * list, the tile array, the selection and the value controls stay in step. A test usually makes
 * its objects, queues clicks and keys on script(), and lets Run() play them. A Call() queued
 * between them checks the state at that point of the script, while expectations after Run() see
 * the end result. Direct calls such as newobj() act at once. popupped is expected to be true while
 * a name window or question is open and false again afterwards.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "editor_session.h"
#include "kit/install.h"
#include "kit/message_box.h"
#include "kit/skin.h"

namespace {

class Objects : public EditorSession {
 protected:
  // Reads the list widget, not the tile array, so tests compare tiles separately. Returning the
  // whole vector lets one comparison cover both count and order.
  std::vector<std::string> ListedNames() const {
    std::vector<std::string> v;
    for (int i = 0; i < dlg->objlist.Size(); ++i) v.push_back(ObjectName(i));
    return v;
  }
  // Marks each object by its x in frame 0, to follow objects through moves.
  void Tag() {
    // Call it after MakeObjects() and before anything moves: a, b and c get 100, 101 and 102. An
    // object made later has x 0, so it can't be mistaken for a tagged one.
    for (int i = 0; i < tiles; ++i) tile[i]->x[0] = static_cast<int16_t>(100 + i);
  }
};

using Names = std::vector<std::string>;

TEST_F(Objects, NewObjectThroughItsWindowCreatesOneSelectedObject) {
  NewObject("walk");
  script().Call([&] { EXPECT_FALSE(popupped); });
  Run();
  ASSERT_EQ(tiles, 1);
  EXPECT_EQ(ListedNames(), Names{"walk"});
  EXPECT_EQ(selected(), 0);
  const Tile& t = *tile[0];
  // A new object has its defaults in all 256 frames, not just the current one: visible, at 100%
  // and otherwise zero.
  for (int f = 0; f < 256; ++f) {
    EXPECT_EQ(t.x[f], 0);
    EXPECT_EQ(t.y[f], 0);
    EXPECT_EQ(t.angle[f], 0);
    EXPECT_EQ(t.stretch[f], 100);
    EXPECT_EQ(t.visible[f], 1);
    EXPECT_EQ(t.flip[f], 0);
  }
  EXPECT_FALSE(t.hasbitmap);
  EXPECT_STREQ(t.path, "");
  EXPECT_STREQ(dlg->labels[9].GetText(), "Object: walk");
  EXPECT_TRUE(dlg->visiblebox.Selected());
  EXPECT_FALSE(dlg->flipbox.Selected());
  // The scroller counts from 0 but the stretch from 1, so 100 shows as position 99 while the label
  // gives the stretch itself.
  EXPECT_EQ(dlg->stretchscroller.GetPosition(), 99);
  EXPECT_STREQ(dlg->labels[3].GetText(), "100%");
  EXPECT_FALSE(dlg->renobjbutton.Disabled());
  EXPECT_TRUE(dlg->delobjbutton.Disabled());
}

TEST_F(Objects, OkButtonConfirmsAndTheCloseBoxCancels) {
  ClickOn(dlg->newobjbutton);
  const MAS::Button& ok = dlg->addwindow.okbutton;
  // The click's place is worked out here, while the script is being queued and the window is still
  // closed. That works because the name windows stand at their final place from the start.
  script().Wait(1).Type("a").Click(dlg->addwindow.ScreenX(ok) + 5, dlg->addwindow.ScreenY(ok) + 5).Wait(2);
  ClickOn(dlg->newobjbutton);
  script().Wait(1).Type("never").Key(KEY_ESC, 27).Wait(1);
  Run();
  EXPECT_EQ(ListedNames(), Names{"a"});
  EXPECT_FALSE(popupped);
}

TEST_F(Objects, NewObjectsGoAfterTheSelectedOne) {
  MakeObjects({"a", "b", "c"});
  Tag();
  dlg->objlist.SetSelection(1);
  // Called with row 1 selected, so the object goes in at index 2 and becomes the selection; c
  // moves from 2 to 3 and takes its tile along.
  newobj("new");
  EXPECT_EQ(ListedNames(), (Names{"a", "b", "new", "c"}));
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(tile[3]->x[0], 102);  // the former third object moved on
  EXPECT_EQ(tile[2]->x[0], 0);
}

TEST_F(Objects, NamesAreLimitedToWhatTheFileCanHold) {
  ClickOn(dlg->newobjbutton);
  // Of the 300 characters typed the first 255 are kept; the surplus is dropped and the name still
  // accepted.
  script().Wait(1).Type(std::string(300, 'n')).Key(KEY_ENTER, '\r').Wait(1);
  Run();
  ASSERT_EQ(tiles, 1);
  EXPECT_EQ(ObjectName(0).size(), 255u);
}

TEST_F(Objects, RenameKeepsPlaceSelectionAndValues) {
  MakeObjects({"a", "b", "c"});
  Tag();
  dlg->objlist.SetSelection(1);
  ClickOn(dlg->renobjbutton);
  script().Wait(1).Call([&] { EXPECT_STREQ(dlg->renamewindow.namebox.GetText(), "b"); });
  // End puts the caret behind the "b" already in the box, so the "2" is appended wherever the
  // caret stood when the window opened.
  script().Key(KEY_END).Type("2").Key(KEY_ENTER, '\r').Wait(1);
  Run();
  EXPECT_EQ(ListedNames(), (Names{"a", "b2", "c"}));
  EXPECT_EQ(selected(), 1);
  // The tag from before the rename is still there, which shows that the tile's values stayed in
  // place.
  EXPECT_EQ(tile[1]->x[0], 101);
  EXPECT_STREQ(dlg->labels[9].GetText(), "Object: b2");
}

// What each name window shows when its command opens it.
struct Opening {
  // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
  const char* what;
  // A pointer to member, because the cases are built before there is a window; the test joins it
  // to dlg when it runs.
  MAS::Button MyDialog::*button;
  const char* title;
  // The text the box opens with. MakeObjects() leaves the last object selected, hence "b" for
  // renaming an object. Renaming a frame opens empty although that frame is listed as "0".
  const char* name;
};

class NameWindows : public Objects, public ::testing::WithParamInterface<Opening> {};

TEST_P(NameWindows, OpenAtTheMiddleOfTheScreenWithTheirTitleAndName) {
  const Opening& o = GetParam();
  MakeObjects({"a", "b"});
  ClickOn(dlg->*o.button);
  script().Wait(1).Call([&] {
    auto* w = dynamic_cast<NameWindow*>(TopDialog());
    // Inside a lambda a failed ASSERT leaves only the lambda. It keeps the lines below from using
    // a null pointer, and the Esc queued after it still plays.
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->GetTitle(), o.title);
    EXPECT_STREQ(w->namebox.GetText(), o.name);
    EXPECT_EQ(w->x(), 640 / 2 - 100);
    EXPECT_EQ(w->y(), 480 / 2 - 100);
    EXPECT_EQ(w->ClientWidth(), 200);
    EXPECT_EQ(w->ClientHeight(), 100);
    EXPECT_EQ(w->namebox.w(), w->w() - 80);
    EXPECT_FALSE(w->HasFlag(MAS::W_RESIZABLE));
    EXPECT_TRUE(popupped);
  });
  script().Key(KEY_ESC, 27).Wait(1);
  Run();
  EXPECT_FALSE(popupped);
}

INSTANTIATE_TEST_SUITE_P(Objects, NameWindows,
                         ::testing::Values(Opening{"new_object", &MyDialog::newobjbutton, "New object...", ""},
                                           Opening{"rename_object", &MyDialog::renobjbutton, "Rename object...", "b"},
                                           Opening{"rename_frame", &MyDialog::renframebutton, "Rename frame...", ""}),
                         [](const ::testing::TestParamInfo<Opening>& info) { return std::string(info.param.what); });

TEST_F(Objects, RenamingTheOnlyObjectKeepsItSelected) {
  MakeObjects({"solo"});
  // An empty name is allowed: the row stays in the list with no text, and stays selected.
  renameobj("");
  EXPECT_EQ(ListedNames(), Names{""});
  EXPECT_EQ(selected(), 0);
}

TEST_F(Objects, ClosingTheRenameWindowFromItsTitleBarChangesNothing) {
  MakeObjects({"a"});
  ClickOn(dlg->renobjbutton);
  const NameWindow& w = dlg->renamewindow;
  // The close box sits at the right end of the title bar.
  script().Wait(1).Type("zzz").Click(w.x() + w.w() - 10, w.y() + 10).Wait(2);
  Run();
  EXPECT_EQ(ListedNames(), Names{"a"});
  EXPECT_FALSE(popupped);
}

// One deletion from a, b, c. The selection keeps its index, which now holds the next object,
// unless the last row went: deleting row 2 selects row 1.
struct DeleteCase {
  const char* what;
  int select;
  Names after;
  int selected_after;
  const char* label;
};

class Delete : public Objects, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(Delete, RemovesTheSelectedObjectAndSelectsItsNeighbour) {
  const DeleteCase& c = GetParam();
  MakeObjects({"a", "b", "c"});
  Tag();
  dlg->objlist.SetSelection(c.select);
  ClickOn(dlg->delobjbutton);
  script().Wait(1).Call([&] {
    ASSERT_TRUE(popupped);
  }).Key(KEY_ENTER, '\r').Wait(1);  // "Yes" is the default button
  Run();
  EXPECT_EQ(ListedNames(), c.after);
  EXPECT_EQ(tiles, 2);
  EXPECT_EQ(selected(), c.selected_after);
  EXPECT_STREQ(dlg->labels[9].GetText(), c.label);
  // Turns each tag back into the letter it was given for: x 102 gives 'a' + 2, "c". After the
  // middle object goes, the tags 100 and 102 must stand beside "a" and "c", so names and tiles
  // have closed the gap together.
  for (int i = 0; i < tiles; ++i) EXPECT_EQ(ObjectName(i), std::string(1, char('a' + tile[i]->x[0] - 100)));
  EXPECT_FALSE(popupped);
}

INSTANTIATE_TEST_SUITE_P(Objects, Delete,
                         ::testing::Values(DeleteCase{"middle", 1, {"a", "c"}, 1, "Object: c"},
                                           DeleteCase{"last", 2, {"a", "b"}, 1, "Object: b"},
                                           DeleteCase{"first", 0, {"b", "c"}, 0, "Object: b"}),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.what); });

TEST_F(Objects, AnsweringNoOrClosingTheQuestionKeepsTheObject) {
  MakeObjects({"a", "b"});
  ClickOn(dlg->delobjbutton);
  script().Wait(1).Call([&] {
    // The cast gives null when some other window is on top, such as the main one if no question
    // came up.
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitle(), "Delete object...");
    EXPECT_STREQ(box->line1.GetText(), "Delete b ?");
    EXPECT_STREQ(box->button1.GetText(), "Yes");
    EXPECT_STREQ(box->button2.GetText(), "No");
    EXPECT_STREQ(box->button3.GetText(), "");
  });
  script().Key(KEY_ESC, 27).Wait(1);
  ClickOn(dlg->delobjbutton);
  // Tab moves the focus from "Yes", the default, to "No". Without it Enter would delete b.
  script().Wait(1).Key(KEY_TAB).Key(KEY_ENTER, '\r').Wait(1);  // "No"
  Run();
  EXPECT_EQ(ListedNames(), (Names{"a", "b"}));
  EXPECT_EQ(selected(), 1);
  EXPECT_FALSE(popupped);
}

// A name as long as a name can be is cut short by "..." wherever it would
// run past its room: the label stops short of Flip, the File menu and the
// delete question stay on the screen.
TEST_F(Objects, ALongNameIsCutShortInTheLabelTheFileMenuAndTheQuestion) {
  // 255 is the longest name the name window accepts.
  const std::string name(255, 'W');
  MakeObjects({"a", name});
  // Checks both ends of a shortened text, since the number of letters kept depends on the font.
  // The size check must come before substr(): the sizes are unsigned, and a text shorter than the
  // ending would make the subtraction wrap around.
  auto cut = [](const std::string& text, const std::string& start, const std::string& end) {
    EXPECT_EQ(text.compare(0, start.size(), start), 0) << text;
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end) << text;
  };
  script().Wait(1).Call([&] {
    const MAS::Label& label = dlg->labels[9];
    cut(label.GetText(), "Object: WW", "W...");
    EXPECT_LT(label.x() + label.w(), dlg->flipbox.x());
  });
  // Flipping the object gives File > Undo an entry that names it, so this has to come before the
  // menu is opened.
  ClickOn(dlg->flipbox).Wait(1);
  const MAS::Point file = dlg->menubar.TitleCentre(0);
  script().Click(file.x, file.y).Wait(1).Call([&] {
    cut(dlg->filemenu.ItemText(FILE_UNDO), "Undo flip WW", "W...");
    EXPECT_LE(MAS::TheSkin().font.TextWidth(dlg->filemenu.ItemText(FILE_UNDO)), MAS::ScreenWidth() / 2);
    // An open menu is added as the window's last child, which also draws it above the rest.
    const MAS::Widget* dropdown = dlg->Children().back();
    EXPECT_GE(dropdown->x(), 0);
    EXPECT_LE(dropdown->x() + dropdown->w(), MAS::ScreenWidth());
  });
  // Closes the menu first, so that the next click reaches the delete button.
  script().Key(KEY_ESC, 27).Wait(1);
  ClickOn(dlg->delobjbutton);
  script().Wait(1).Call([&] {
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr);
    // Here the name alone is shortened; the question mark after it is kept.
    cut(box->line1.GetText(), "Delete WW", "W... ?");
    EXPECT_GE(box->OuterScreenX(), 0);
    EXPECT_LE(box->OuterScreenX() + box->w(), MAS::ScreenWidth());
    EXPECT_LE(box->line1.x() + box->line1.w(), box->ClientWidth());
  });
  script().Key(KEY_ESC, 27).Wait(1);
  Run();
  // Shortening is for display only: the object still has its full name.
  EXPECT_EQ(ObjectName(1), name);
}

TEST_F(Objects, TheLastObjectCannotBeDeleted) {
  MakeObjects({"a", "b"});
  ClickOn(dlg->delobjbutton);
  script().Wait(1).Key(KEY_ENTER, '\r').Wait(1);
  // One object is left by now and the button is disabled, so this click must not bring up another
  // question.
  ClickOn(dlg->delobjbutton);
  script().Wait(2);
  Run();
  EXPECT_EQ(tiles, 1);
  EXPECT_TRUE(dlg->delobjbutton.Disabled());
  EXPECT_FALSE(dlg->renobjbutton.Disabled());
}

TEST_F(Objects, UpAndDownSwapObjectsWithTheirNeighbours) {
  MakeObjects({"a", "b", "c", "d"});
  Tag();
  dlg->objlist.SetSelection(3);
  ClickOn(dlg->upbutton);
  script().Wait(1).Call([&] {
    EXPECT_EQ(ListedNames(), (Names{"a", "b", "d", "c"}));
    EXPECT_EQ(selected(), 2);
    // The tags show that the tiles changed places along with the names: d, tagged 103, is now
    // above c, tagged 102.
    EXPECT_EQ(tile[2]->x[0], 103);
    EXPECT_EQ(tile[3]->x[0], 102);
  });
  ClickOn(dlg->downbutton);
  ClickOn(dlg->downbutton);  // already last: nothing more
  script().Wait(1);
  Run();
  EXPECT_EQ(ListedNames(), (Names{"a", "b", "c", "d"}));
  EXPECT_EQ(selected(), 3);
  EXPECT_EQ(tile[3]->x[0], 103);
}

TEST_F(Objects, UpOnTheFirstObjectChangesNothing) {
  MakeObjects({"a", "b"});
  dlg->objlist.SetSelection(0);
  ClickOn(dlg->upbutton);
  Run();
  EXPECT_EQ(ListedNames(), (Names{"a", "b"}));
  EXPECT_EQ(selected(), 0);
}

TEST_F(Objects, EnableRulesFollowTheObjectCount) {
  // Checks the enabled state of the buttons and value controls for n objects. It reads the window
  // as it is at the call, so after a queued step it has to be wrapped in a Call().
  auto expect_state = [&](int n) {
    SCOPED_TRACE(n);
    bool any = n >= 1;
    for (MAS::Widget* w : {static_cast<MAS::Widget*>(&dlg->visiblebox), static_cast<MAS::Widget*>(&dlg->flipbox),
                           static_cast<MAS::Widget*>(&dlg->renobjbutton),
                           static_cast<MAS::Widget*>(&dlg->browsebutton),
                           static_cast<MAS::Widget*>(&dlg->importbutton),
                           static_cast<MAS::Widget*>(&dlg->exportbutton),
                           static_cast<MAS::Widget*>(&dlg->anglescroller),
                           static_cast<MAS::Widget*>(&dlg->stretchscroller),
                           static_cast<MAS::Widget*>(&dlg->pathbox), static_cast<MAS::Widget*>(&dlg->clearbutton),
                           static_cast<MAS::Widget*>(&dlg->mergebutton)})
      EXPECT_EQ(w->Disabled(), !any);
    // Deleting needs at least two objects, as the last one can't go; making one stops at 255.
    EXPECT_EQ(dlg->delobjbutton.Disabled(), n < 2);
    EXPECT_EQ(dlg->newobjbutton.Disabled(), n >= 255);
  };
  expect_state(0);
  NewObject("one");
  script().Call([&] { expect_state(1); });
  NewObject("two");
  script().Call([&] {
    expect_state(2);
    // Adds 252 objects to the two there are, making 254, without playing the name window for each.
    // The 255th then goes through the window to reach the limit as a user would.
    for (int i = 2; i < 254; ++i) newobj("x");
  });
  NewObject("last");
  script().Call([&] { expect_state(255); });
  ClickOn(dlg->newobjbutton);  // disabled: no window
  script().Wait(1).Call([&] { EXPECT_FALSE(popupped); });
  ClickOn(dlg->delobjbutton);
  script().Wait(1).Key(KEY_ENTER, '\r').Wait(1).Call([&] { expect_state(254); });
  Run();
  EXPECT_EQ(tiles, 254);
  // Plays as a second script on the same window, with the 254 objects still in place.
  PickMenu(0, 0);  // File > New
  Run();
  expect_state(0);
}

TEST_F(Objects, FileNewClearsObjectsButKeepsFramesRangeAndCurrentFrame) {
  MakeObjects({"a", "b"});
  // Names frame 0, the current one, so it must come before frame is set to 9.
  renameframe("start");
  // Six different values, so a mix-up of fields would show: x2 is the third and finish the sixth.
  exrange = {1, 2, 3, 4, 5, 6};
  frame = 9;
  // Fills the clipboard and enables pasting. Without this step the last two checks would hold even
  // if New left the clipboard alone.
  ClickOn(dlg->copyframebutton);
  PickMenu(0, 0);
  Run();
  EXPECT_EQ(tiles, 0);
  EXPECT_EQ(dlg->objlist.Size(), 0);
  EXPECT_EQ(FrameName(0), "start");
  EXPECT_EQ(exrange.x2, 3);
  EXPECT_EQ(exrange.finish, 6);
  EXPECT_EQ(frame, 9);
  EXPECT_EQ(board->count, 0);
  EXPECT_TRUE(dlg->pasteframebutton.Disabled());
}

TEST_F(Objects, ObjectListSelectionShowsTheObjectsValues) {
  MakeObjects({"a", "b"});
  // Written straight into the tile while b is selected, so the controls don't show these values
  // until the click selects a.
  tile[0]->angle[0] = 77;
  tile[0]->stretch[0] = 1;
  tile[0]->flip[0] = 1;
  tile[0]->visible[0] = 0;
  std::strcpy(tile[0]->path, "a.bmp");
  script().Click(50, 55);  // first row of the object list
  Run();
  EXPECT_EQ(selected(), 0);
  EXPECT_EQ(dlg->anglescroller.GetPosition(), 77);
  EXPECT_STREQ(dlg->labels[2].GetText(), "77");
  // The lowest stretch, 1, is the scroller's position 0.
  EXPECT_EQ(dlg->stretchscroller.GetPosition(), 0);
  EXPECT_STREQ(dlg->labels[3].GetText(), "1%");
  EXPECT_TRUE(dlg->flipbox.Selected());
  EXPECT_FALSE(dlg->visiblebox.Selected());
  EXPECT_STREQ(dlg->pathbox.GetText(), "a.bmp");
  EXPECT_STREQ(dlg->labels[9].GetText(), "Object: a");
}

TEST_F(Objects, TypedPathIsTakenWhenTheBoxLosesFocus) {
  MakeObjects({"a"});
  ClickOn(dlg->pathbox);
  script().Type("pic.bmp");
  // The click moves the focus from the path box to the canvas, and losing it is what stores the
  // text in the tile.
  ClickOn(dlg->canvas);
  Run();
  EXPECT_STREQ(tile[0]->path, "pic.bmp");
}

// The window's close button leaves the focus where it was, and takes what
// was typed before it asks about the changes; taking the window down then
// must not feed the half-destroyed window its own events.
TEST_F(Objects, ClosingTheWindowWhileTypingAPathLeavesTheObjectAlone) {
  MakeObjects({"a"});
  ClickOn(dlg->pathbox);
  script().Type("typed.bmp");
  Run();
  // The rest means something only if the box still has the focus, for then destroying it could
  // send it a loss of focus.
  ASSERT_TRUE(dlg->pathbox.HasFocus());
  EXPECT_STREQ(tile[0]->path, "typed.bmp");
  // Text put in after the loop has ended and never taken. If tearing the window down ran the path
  // box's focus handling, the tile would end up with "never.bmp".
  dlg->pathbox.SetText("never.bmp");
  delete dlg;
  // dlg is global, so it is cleared to keep later code from reaching the deleted window. The tile
  // is not part of the window and can still be read.
  dlg = nullptr;
  EXPECT_STREQ(tile[0]->path, "typed.bmp");
}

TEST_F(Objects, PathBoxLosingFocusWithNoObjectsChangesNothing) {
  MakeObjects({"a"});
  ClickOn(dlg->pathbox);
  // The objects go while the box has the focus and holds text. The click after it then makes the
  // box lose focus with no object selected, and there is no tile to store the path in.
  script().Type("x").Call([&] { clearall(); });
  ClickOn(dlg->canvas);
  Run();
  EXPECT_EQ(tiles, 0);
}

}  // namespace
