// Clips in the editor: View > "Clips..." and the frame list's "New clip
// from start to finish", driven by the mouse and keys; each change one
// undo step that Ctrl+Z takes back, refusals said in a message, and Play
// playing the clip as the export range.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "commands/clips_window.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "document/session.h"
#include "editor_session.h"
#include "kit/install.h"

namespace {

// SetUp loads this list into extension.clips, and tests compare against it again to show that an
// undo or a refusal left the clips as they began. The order matters: ClickRow(0) means idle and
// ClickRow(1) means walk.
const std::vector<Clip> kClips = {{"idle", 0, 3}, {"walk", 4, 9}};

// Two clips, idle 0-3 and walk 4-9, and the export range 10 to 15.
class Clips : public EditorSession {
 protected:
  // The base SetUp comes first, since it starts the editor whose document is filled in here. These
  // direct changes happen before Run, which resets the history, so they belong to the starting
  // document and are no undo steps.
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"arm"});
    extension.clips = kClips;
    exrange.start = 10;
    exrange.finish = 15;
    showexportframes();
  }

  // Where the Clips window, centred on the screen, puts its client area.
  static MAS::Point ClientOrigin() {
    // This window is built only to be measured and is gone when the function returns.
    ClipsWindow window;
    return {(MAS::ScreenWidth() - window.w()) / 2 + window.ClientLeft(),
            (MAS::ScreenHeight() - window.h()) / 2 + window.ClientTop()};
  }
  MAS::Script& OpenClips() { return PickMenu(1, VIEW_CLIPS); }
  // The member pointer lets one helper serve all the window's buttons. Positions are worked out
  // while the script is being written, before the real window opens, so they come from a second
  // window laid out alike.
  MAS::Script& ClickInClips(MAS::Button ClipsWindow::*button) {
    ClipsWindow window;
    const MAS::Widget& b = window.*button;
    const MAS::Point o = ClientOrigin();
    return script().Click(o.x + b.x() + b.w() / 2, o.y + b.y() + b.h() / 2).Wait(1);
  }
  // Row positions are taken from a fresh window's list, so they fit the real one only while that
  // list is not scrolled.
  MAS::Script& ClickRow(int row) {
    ClipsWindow window;
    const MAS::Point p = window.cliplist.RowCentre(row), o = ClientOrigin();
    return script().Click(o.x + p.x, o.y + p.y).Wait(1);
  }
  // The name window on top: clears what it offers, types and confirms.
  MAS::Script& Name(const std::string& name, int erase = 0) {
    // The caller passes the length of the offered name, such as 4 for "walk"; too small a count
    // would leave old letters in front of the typed ones.
    for (int i = 0; i < erase; ++i) script().Key(KEY_BACKSPACE, 8);
    return script().Type(name).Key(KEY_ENTER, '\r').Wait(1);
  }
  // The rows the Clips window on top shows.
  static std::vector<std::vector<std::string>> Rows() {
    // Reads the live window, so it has to be called from a scripted Call. If something else is on
    // top, the made-up row makes the comparison fail with readable text instead of dereferencing
    // null.
    auto* window = dynamic_cast<ClipsWindow*>(TopDialog());
    if (!window) return {{"no Clips window"}};
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < window->cliplist.Size(); ++i)
      rows.push_back({window->cliplist.GetItemText(i, 0), window->cliplist.GetItemText(i, 1),
                      window->cliplist.GetItemText(i, 2)});
    return rows;
  }
};

TEST_F(Clips, TheWindowListsTheClipsAndNewTakesTheExportRangeAsOneStep) {
  OpenClips().Call([] {
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"idle", "0", "3"}, {"walk", "4", "9"}}));
    EXPECT_TRUE(popupped);
  });
  ClickInClips(&ClipsWindow::newbutton);
  Name("run").Call([] {
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{
                          {"idle", "0", "3"}, {"walk", "4", "9"}, {"run", "10", "15"}}));
    auto* window = dynamic_cast<ClipsWindow*>(TopDialog());
    ASSERT_NE(window, nullptr);
    // The new clip goes behind idle and walk, at row 2, and becomes the selected one.
    EXPECT_EQ(window->cliplist.Selection(), 2);
    EXPECT_EQ(session.history.steps(), 1u);
    EXPECT_EQ(session.history.undoname(), "new clip run 10-15");
  });
  ClickInClips(&ClipsWindow::closebutton).Call([] {
    EXPECT_EQ(TopDialog(), dlg);
    EXPECT_FALSE(popupped);
  });
  // The undo and redo keys are sent once the Clips window is closed and the main window is on top
  // again.
  script().Ctrl('z').Wait(1).Call([] { EXPECT_EQ(extension.clips, kClips); });
  script().Ctrl('y').Wait(1).Call([] { EXPECT_EQ(extension.clips.size(), 3u); });
  Run();
  EXPECT_EQ(extension.clips.back(), (Clip{"run", 10, 15}));
}

TEST_F(Clips, RenameAndDeleteAreAStepEachThatUndoTakesBack) {
  OpenClips();
  ClickRow(1);
  ClickInClips(&ClipsWindow::renamebutton);
  // Four backspaces remove "walk" before "stroll" is typed.
  Name("stroll", 4).Call([] {
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"idle", "0", "3"}, {"stroll", "4", "9"}}));
    EXPECT_EQ(session.history.undoname(), "rename clip walk");
  });
  ClickRow(0);
  ClickInClips(&ClipsWindow::deletebutton).Call([] {
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{{"stroll", "4", "9"}}));
    EXPECT_EQ(session.history.steps(), 2u);
    EXPECT_EQ(session.history.undoname(), "delete clip idle");
  });
  // No row is clicked first: a row is still selected after the previous deletion, so this click
  // removes stroll. With the list empty, the three buttons that act on a selected clip must be
  // disabled.
  ClickInClips(&ClipsWindow::deletebutton).Call([] {
    auto* window = dynamic_cast<ClipsWindow*>(TopDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cliplist.Size(), 0);
    EXPECT_TRUE(window->renamebutton.Disabled());
    EXPECT_TRUE(window->deletebutton.Disabled());
    EXPECT_TRUE(window->playbutton.Disabled());
  });
  ClickInClips(&ClipsWindow::closebutton);
  // Three steps were recorded. The first undo brings back stroll, the second idle, and the third
  // turns stroll into walk again.
  script().Ctrl('z').Wait(1).Call([] { EXPECT_EQ(extension.clips, (std::vector<Clip>{{"stroll", 4, 9}})); });
  script().Ctrl('z').Wait(1).Ctrl('z').Wait(1);
  Run();
  EXPECT_EQ(extension.clips, kClips);
}

// A clip the window cannot make or rename says why and changes nothing.
struct RefusalCase {
  const char* name;
  bool rename;         // Rename walk rather than New
  std::string typed;   // replacing what the window offers
  // A start after the finish makes New refuse at once, before it asks for a name.
  int start, finish;   // the export range
  std::string title;
  // ExpectMessage compares all three lines of the box, so a case has to list exactly three.
  std::vector<std::string> lines;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class ClipRefusal : public Clips, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(ClipRefusal, SaysWhyAndChangesNothing) {
  const RefusalCase& c = GetParam();
  // Set before Run, so the range is part of the starting document and the check for zero steps
  // still holds.
  exrange.start = c.start;
  exrange.finish = c.finish;
  OpenClips();
  if (c.rename) {
    ClickRow(1);
    ClickInClips(&ClipsWindow::renamebutton);
    Name(c.typed, 4);
  } else {
    ClickInClips(&ClipsWindow::newbutton);
    // With the range 15 to 10 no name window opens. Name's Enter would close the message before
    // ExpectMessage could look at it.
    if (c.start <= c.finish) Name(c.typed);
  }
  ExpectMessage(c.title, c.lines).Call([] {
    // Only the message has closed; the Clips window is itself a popup, so popupped must still be
    // set.
    EXPECT_NE(dynamic_cast<ClipsWindow*>(TopDialog()), nullptr) << "the Clips window stays";
    EXPECT_TRUE(popupped);
  });
  ClickInClips(&ClipsWindow::closebutton);
  Run();
  EXPECT_EQ(extension.clips, kClips);
  EXPECT_EQ(session.history.steps(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipRefusal,
    ::testing::Values(
        RefusalCase{"TakenName", false, "walk", 10, 15, "New clip",
                    {"The clip cannot be made:", "a clip is named \"walk\" already.", ""}},
        RefusalCase{"EmptyName", false, "", 10, 15, "New clip", {"The clip cannot be made:", "a clip needs a name.", ""}},
        RefusalCase{"StartAfterFinish", false, "", 15, 10, "New clip",
                    {"The start (15) comes after the finish (10).", "SET START and SET FINISH choose the clip's frames.",
                     ""}},
        RefusalCase{"RenamedToATakenName", true, "idle", 10, 15, "Rename clip",
                    {"The clip cannot be renamed:", "a clip is named \"idle\" already.", ""}},
        RefusalCase{"RenamedToNothing", true, "", 10, 15, "Rename clip",
                    {"The clip cannot be renamed:", "a clip needs a name.", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Clips, PlaySetsTheExportRangeToTheClipAndPlaysIt) {
  OpenClips();
  ClickRow(1);
  ClickInClips(&ClipsWindow::playbutton).Call([] {
    EXPECT_EQ(TopDialog(), dlg) << "Play closes the window";
    EXPECT_TRUE(playing());
    EXPECT_EQ(exrange.start, 4);
    EXPECT_EQ(exrange.finish, 9);
    EXPECT_STREQ(dlg->labels[16].GetText(), "Export from 4 to 9");
    EXPECT_EQ(session.history.undoname(), "play clip walk");
  });
  // Samples the frame after playback has run a while: it has to be inside walk's 4 to 9, not in
  // the earlier range 10 to 15.
  script().Wait(20).Call([] {
    EXPECT_GE(frame, 4);
    EXPECT_LE(frame, 9);
  });
  script().Key(KEY_F5).Wait(1);
  script().Ctrl('z').Wait(1);
  Run();
  // Play changed the range through a recorded step, so one undo returns it to 10 to 15.
  EXPECT_EQ(exrange.start, 10);
  EXPECT_EQ(exrange.finish, 15);
}

TEST_F(Clips, TheFrameListMenuMakesAClipFromStartToFinish) {
  // Entry 6 is "New clip from start to finish". The click on row 3 selects that frame but does not
  // choose the clip's frames: they come from the export range, hence 10 to 15 below.
  ContextMenu(dlg->framelist, 3, 6);
  Name("jump").Call([] { EXPECT_EQ(TopDialog(), dlg); });
  script().Ctrl('z').Wait(1).Call([] { EXPECT_EQ(extension.clips, kClips); });
  script().Ctrl('y').Wait(1);
  Run();
  EXPECT_EQ(extension.clips.back(), (Clip{"jump", 10, 15}));
  EXPECT_EQ(session.history.undoname(), "new clip jump 10-15");
}

}  // namespace
