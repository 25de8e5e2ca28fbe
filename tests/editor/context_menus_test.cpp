// The menus a right click opens on the frame list and on the object list:
// the entry under the pointer is selected first, each menu entry does what
// its button does (the same command, the same undo step) and is enabled
// when its button is, and the menu keeps the canvas from taking its clicks.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/tween_window.h"
#include "document/document.h"
#include "document/session.h"
#include "editor_session.h"

namespace {

// The object names in list order, so one comparison covers insertion, renaming, deletion and
// moving.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < tiles; ++i) names.push_back(ObjectName(i));
  return names;
}

// Objects arm, leg and body, whose values differ by frame.
class ContextMenus : public EditorSession {
 public:
  using EditorSession::ClickInTweenWindow;
  using EditorSession::ContextMenu;
  using EditorSession::script;

  // Values are built from object and frame so that a check can tell where one came from: object 2
  // in frame 6 has x 206 and angle 8.
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"arm", "leg", "body"});
    for (int i = 0; i < tiles; ++i)
      for (int f = 0; f < kFrames; ++f) {
        tile[i]->x[f] = static_cast<int16_t>(100 * i + f);
        tile[i]->angle[f] = static_cast<uint8_t>(f + i);
      }
  }
};

struct EntryCase {
  const char* name;
  // Queues script steps before Run. The lambdas are written outside the fixture and get it as an
  // argument, which is why ContextMenus makes the helpers they use public.
  std::function<void(ContextMenus&)> steps;
  // Called after Run has returned, when the script has been played; anything that must be seen
  // while a window is open is checked inside steps instead.
  std::function<void()> check;
  std::string undoname;  // "" for no step
};

void PrintTo(const EntryCase& c, std::ostream* out) { *out << c.name; }

class ContextMenuEntry : public ContextMenus, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(ContextMenuEntry, DoesWhatItsButtonDoesToTheEntryUnderThePointer) {
  GetParam().steps(*this);
  Run();
  GetParam().check();
  if (GetParam().undoname.empty()) EXPECT_EQ(session.history.steps(), 0u);
  else EXPECT_EQ(session.history.undoname(), GetParam().undoname);
}

// The two numbers given to ContextMenu are the row and the entry's position in the menu, both
// counted from 0; the positions are those of the text lists in the ContextMenuStates test. A
// reordered menu needs both places changed.
INSTANTIATE_TEST_SUITE_P(
    Entries, ContextMenuEntry,
    ::testing::Values(
        EntryCase{"RenameFrame",
                  [](ContextMenus& t) { t.ContextMenu(dlg->framelist, 4, 0).Type("lift").Key(KEY_ENTER, '\r').Wait(1); },
                  [] { EXPECT_EQ(FrameName(4), "lift"); }, "rename frame 4"},
        EntryCase{"CopyThenPasteFrame",
                  [](ContextMenus& t) {
                    // Entry 1 copies frame 2, then entry 2 pastes it over frame 6; the paste entry
                    // is enabled only after a copy.
                    t.ContextMenu(dlg->framelist, 2, 1);
                    t.ContextMenu(dlg->framelist, 6, 2);
                  },
                  [] {
                    // The x values must be those of frame 2: body, object 2, gets 202 in frame 6
                    // where it had 206.
                    for (int i = 0; i < tiles; ++i) EXPECT_EQ(tile[i]->x[6], 100 * i + 2);
                    // The scroller shows the pasted angle of body, object 2: frame 2 plus index 2
                    // makes 4, where frame 6 held 8.
                    EXPECT_EQ(dlg->anglescroller.GetPosition(), 2 + 2);
                  },
                  "paste frame 6"},
        EntryCase{"SetStart", [](ContextMenus& t) { t.ContextMenu(dlg->framelist, 4, 3); },
                  [] {
                    // Setting the start leaves the finish at 0, so a start after the finish is
                    // accepted here.
                    EXPECT_EQ(exrange.start, 4);
                    EXPECT_STREQ(dlg->labels[16].GetText(), "Export from 4 to 0");
                  },
                  "set start 4"},
        EntryCase{"SetFinish", [](ContextMenus& t) { t.ContextMenu(dlg->framelist, 6, 4); },
                  [] { EXPECT_EQ(exrange.finish, 6); }, "set finish 6"},
        EntryCase{"TweenOpensItsWindow",
                  [](ContextMenus& t) {
                    // The window has to be checked from within the script, because the Cancel
                    // click that follows closes it. The right click still selects frame 1, and
                    // neither that nor the cancelled window records a step.
                    t.ContextMenu(dlg->framelist, 1, 5).Call([] {
                      EXPECT_NE(dynamic_cast<TweenWindow*>(TopDialog()), nullptr) << "no Tween window on top";
                    });
                    t.ClickInTweenWindow("Cancel");
                  },
                  [] { EXPECT_EQ(frame, 1); }, ""},
        // The new object goes after the one right-clicked, not the one selected before.
        EntryCase{"NewObject",
                  [](ContextMenus& t) {
                    t.ContextMenu(dlg->objlist, 0, 0).Type("hand").Key(KEY_ENTER, '\r').Wait(1);
                  },
                  [] { EXPECT_EQ(Names(), (std::vector<std::string>{"arm", "hand", "leg", "body"})); },
                  "new object hand"},
        EntryCase{"RenameObject",
                  [](ContextMenus& t) {
                    // End puts the caret behind the offered name, so typing 2 turns leg into leg2.
                    t.ContextMenu(dlg->objlist, 1, 1).Key(KEY_END).Type("2").Key(KEY_ENTER, '\r').Wait(1);
                  },
                  [] { EXPECT_EQ(Names(), (std::vector<std::string>{"arm", "leg2", "body"})); }, "rename leg"},
        EntryCase{"DeleteObject",
                  [](ContextMenus& t) { t.ContextMenu(dlg->objlist, 1, 2).Key(KEY_ENTER, '\r').Wait(1); },
                  [] { EXPECT_EQ(Names(), (std::vector<std::string>{"arm", "body"})); }, "delete leg"},
        EntryCase{"MoveUp", [](ContextMenus& t) { t.ContextMenu(dlg->objlist, 2, 3); },
                  [] {
                    EXPECT_EQ(Names(), (std::vector<std::string>{"arm", "body", "leg"}));
                    // The selection follows the moved object from row 2 to row 1.
                    EXPECT_EQ(selected(), 1);
                  },
                  "move body up"},
        EntryCase{"MoveDown", [](ContextMenus& t) { t.ContextMenu(dlg->objlist, 0, 4); },
                  [] { EXPECT_EQ(Names(), (std::vector<std::string>{"leg", "arm", "body"})); }, "move arm down"}),
    [](const auto& info) { return std::string(info.param.name); });

struct StateCase {
  const char* name;
  // Runs before the script is written and may change the document directly; Run then drops
  // whatever history that made.
  std::function<void()> prepare;
  // One value for each menu entry, in menu order. The vectors are compared whole, so an added or
  // removed entry fails the test too.
  std::vector<bool> frameentries, objectentries;  // enabled, by position
};

void PrintTo(const StateCase& c, std::ostream* out) { *out << c.name; }

// Derives from EditorSession and not ContextMenus, whose three objects would spoil the case
// without any.
class ContextMenuStates : public EditorSession, public ::testing::WithParamInterface<StateCase> {};

std::vector<bool> EnabledIn(const MAS::Menu& menu) {
  std::vector<bool> enabled;
  for (int i = 0; i < menu.Size(); ++i) enabled.push_back(menu.ItemEnabled(i));
  return enabled;
}

std::vector<std::string> TextsOf(const MAS::Menu& menu) {
  std::vector<std::string> texts;
  for (int i = 0; i < menu.Size(); ++i) texts.push_back(menu.ItemText(i));
  return texts;
}

TEST_P(ContextMenuStates, EntriesAreEnabledWhereTheirButtonsAre) {
  GetParam().prepare();
  OpenContextMenu(dlg->framelist, 3).Call([] {
    EXPECT_EQ(TextsOf(dlg->framelistmenu),
              (std::vector<std::string>{"Rename frame", "Copy frame", "Paste frame", "Set start", "Set finish",
                                        "Tween...", "New clip from start to finish"}));
    EXPECT_EQ(EnabledIn(dlg->framelistmenu), GetParam().frameentries);
  });
  // The first menu has to be closed before the object list is right-clicked, or that click would
  // meet an open menu.
  script().Key(KEY_ESC).Wait(1);
  OpenContextMenu(dlg->objlist, 0).Call([] {
    EXPECT_EQ(TextsOf(dlg->objlistmenu),
              (std::vector<std::string>{"New object", "Rename object", "Delete object", "Move up", "Move down",
                                        "Parent...", "Pivot..."}));
    EXPECT_EQ(EnabledIn(dlg->objlistmenu), GetParam().objectentries);
  });
  script().Key(KEY_ESC).Wait(1);
  Run();
  EXPECT_EQ(session.history.steps(), 0u);
}

// Paste needs an earlier copy. Rename, Parent and Pivot need an object, and Delete needs two, so
// that one remains. New is off once kMaxObjects exist. Move up and Move down are enabled in all
// four cases, even with an empty list.
INSTANTIATE_TEST_SUITE_P(
    States, ContextMenuStates,
    ::testing::Values(StateCase{"NoObjects", [] {}, {1, 1, 0, 1, 1, 1, 1}, {1, 0, 0, 1, 1, 0, 0}},
                      StateCase{"OneObjectAfterACopy",
                                [] {
                                  MakeObjects({"arm"});
                                  // Calls the button's handler directly, so the copy is made
                                  // before the script starts; it outlasts the history reset in
                                  // Run, and Paste is enabled.
                                  dlg->HandleEvent(dlg->copyframebutton, MAS::EV_ACTIVATE, 0, 0);
                                },
                                {1, 1, 1, 1, 1, 1, 1},
                                {1, 1, 0, 1, 1, 1, 1}},
                      StateCase{"TwoObjects", [] { MakeObjects({"arm", "leg"}); }, {1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}},
                      StateCase{"NoRoomForAnother",
                                [] {
                                  MakeObjects(std::vector<std::string>(kMaxObjects, "o"));
                                  // The test right-clicks row 0, which must not be scrolled out of
                                  // sight by the many rows just added.
                                  dlg->objlist.SetSelection(0);  // row 0 in view
                                },
                                {1, 1, 0, 1, 1, 1, 1},
                                {0, 1, 1, 1, 1, 1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContextMenus, ARightClickSelectsTheEntryUnderThePointerAndEscapeChangesNothingMore) {
  OpenContextMenu(dlg->framelist, 4).Call([] {
    EXPECT_EQ(frame, 4);
    EXPECT_STREQ(dlg->labels[8].GetText(), "Frame: 4");
  });
  script().Key(KEY_ESC).Wait(1);
  OpenContextMenu(dlg->objlist, 1).Call([] { EXPECT_STREQ(dlg->labels[9].GetText(), "Object: leg"); });
  script().Key(KEY_ESC).Wait(1);
  Run();
  // Escape closes the menus but keeps what the right clicks selected.
  EXPECT_EQ(selected(), 1);
  EXPECT_EQ(dlg->framelist.Selection(), 4);
  EXPECT_EQ(session.history.steps(), 0u);
}

// The press that closes the menu over the canvas drags nothing; the next
// press there drags as ever.
TEST_F(ContextMenus, APressOutsideTheMenuClosesItWithoutDraggingOnTheCanvas) {
  const int cx = dlg->canvas.x() + 200, cy = dlg->canvas.y() + 150;
  OpenContextMenu(dlg->objlist, 0);
  script().Drag(cx + 50, cy + 40, cx + 60, cy + 50).Wait(1).Call([] {
    // Object 0 starts at 0, 0 in frame 0, so any movement by the closing press would show here.
    EXPECT_EQ(tile[0]->x[0], 0);
    EXPECT_EQ(tile[0]->y[0], 0);
  });
  // The same drag again, now with no menu open, proves that the points do lie where a drag works.
  script().Drag(cx + 50, cy + 40, cx + 60, cy + 50).Wait(1);
  Run();
  // The object ends where the pointer does, 60, 50 from the canvas point cx, cy, and not 10, 10
  // from its start.
  EXPECT_EQ(tile[0]->x[0], 60);
  EXPECT_EQ(tile[0]->y[0], 50);
}

// The right press on a list, whose release opens the list's menu, is the
// list's: moving the pointer over the canvas with the button held pans
// nothing; a right drag begun elsewhere pans as ever.
TEST_F(ContextMenus, TheRightPressThatOpensAMenuDoesNotPan) {
  const int cx = dlg->canvas.x() + 200, cy = dlg->canvas.y() + 150;
  // The casts give both lists one pointer type, which the braced list needs.
  for (const MAS::ListBox* list : {static_cast<const MAS::ListBox*>(&dlg->framelist),
                                   static_cast<const MAS::ListBox*>(&dlg->objlist)}) {
    const MAS::Point p = list->RowCentre(1);
    // Presses on the list and moves over the canvas without releasing, the moment at which a pan
    // could wrongly begin.
    script().Move(p.x, p.y).Press(2).Wait(1).Move(cx, cy).Wait(1).Move(cx + 40, cy + 30).Wait(2).Call([] {
      EXPECT_FALSE(rightmousedown);
      // toffx and toffy are checked while the button is held, offx and offy after its release.
      EXPECT_EQ(toffx, 0);
      EXPECT_EQ(toffy, 0);
    });
    // The pointer goes back to the row first, since it is the release over the list that opens the
    // menu.
    script().Move(p.x, p.y).Wait(1).Release(2).Wait(1).Call([] { EXPECT_NE(TopDialog(), dlg) << "no menu"; });
    script().Key(KEY_ESC).Wait(1).Call([] {
      EXPECT_EQ(TopDialog(), dlg);
      EXPECT_EQ(offx, 0);
      EXPECT_EQ(offy, 0);
    });
  }
  // A drag begun on the canvas itself must pan by the pointer's 30, 10; without this the zeros
  // above would also pass if panning did not work at all.
  script().Move(cx, cy).Press(2).Wait(1).Move(cx + 30, cy + 10).Wait(2).Release(2).Wait(1);
  Run();
  EXPECT_EQ(offx, 30);
  EXPECT_EQ(offy, 10);
}

}  // namespace
