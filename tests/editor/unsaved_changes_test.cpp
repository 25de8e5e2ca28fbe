// A modified document is never thrown away without a word: File > New, File
// > Load, File > Exit and the close button ask "Save changes to NAME?" with
// Save, Discard and Cancel; the title names the file and stars a modified
// document; Ctrl+S saves to the document's own file; New and Load start a
// new history, saving does not. Text still being typed into a box is part
// of the document for all of these; paint not yet merged, which no file
// holds, keeps the document modified after a save and is merged or given up
// at the question; a step that changes nothing a file holds (SET START)
// leaves nothing to save.
#include <allegro.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/session.h"
#include "canvas/view.h"
#include "editor_session.h"
#include "document/paint_layer.h"
#include "kit/file_select.h"
#include "kit/message_box.h"
#include "sprite/sprite_file.h"
#include "sprite/tile.h"

namespace {

namespace fs = std::filesystem;

// Fixture for tests that queue input and checks through script() and then run the dialog, so a
// test body is a plan first and results after. The using declarations make the named EditorSession
// helpers public here. Values to be checked while the window is open are read inside Call steps,
// and those that outlive it are read after Execute() or Run().
class UnsavedChanges : public EditorSessionInFolder {
 public:
  using EditorSession::ClickOn;
  using EditorSession::NewObject;
  using EditorSession::PickMenu;
  using EditorSession::script;

  // The box that asks, with its question checked; then the answer's keys.
  MAS::Script& Answer(const std::string& question, int answer) {
    // The question is copied into the step, because the caller's string is often a temporary that
    // is gone when the script runs. A failed ASSERT leaves just this lambda; the answer's keys are
    // queued separately and are still sent.
    script().Wait(1).Call([question] {
      auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
      ASSERT_NE(box, nullptr) << "nothing asked";
      EXPECT_STREQ(box->GetTitle(), "Save changes");
      EXPECT_STREQ(box->line1.GetText(), question.c_str());
      EXPECT_STREQ(box->button1.GetText(), "Save");
      EXPECT_STREQ(box->button2.GetText(), "Discard");
      EXPECT_STREQ(box->button3.GetText(), "Cancel");
    });
    // Save has the focus; Tab goes on to Discard and Cancel.
    switch (answer) {
      case kSave: return script().Key(KEY_ENTER, '\r').Wait(1);
      case kDiscard: return script().Key(KEY_TAB).Key(KEY_ENTER, '\r').Wait(1);
      case kCancel: return script().Key(KEY_TAB).Key(KEY_TAB).Key(KEY_ENTER, '\r').Wait(1);
      default: return script().Key(KEY_ESC, 27).Wait(1);
    }
  }
  // The chooser on top: types the name and confirms.
  MAS::Script& ChooseFile(const std::string& title, const std::string& name) {
    // Copied for the same reason as the question in Answer(): the step runs long after the
    // argument has died.
    script().Call([title] { EXPECT_STREQ(TopDialog()->GetText(), title.c_str()); });
    return script().Type(name).Key(KEY_ENTER, '\r').Wait(1);
  }

  // Public and constexpr so that the case tables outside the class can use them. kEscape has no
  // branch of its own in Answer() and is handled by its default.
  static constexpr int kSave = 1, kDiscard = 2, kCancel = 3, kEscape = 4;
};

enum class Command { New, Load, Exit, Close };

// One row of the table: the way the document is left and the answer given. The name becomes the
// test's suffix, so it must be unique in its table and made of letters, digits or underscores.
struct GuardCase {
  const char* name;
  Command command;
  int answer;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GuardCase. Without it a failing case would be reported as raw bytes.
void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }

class Guard : public UnsavedChanges, public ::testing::WithParamInterface<GuardCase> {};

// Queues the command, the answer and the choosers that the answer leads to, then a probe step, and
// judges the outcome by the file, the object count and whether the probe ran.
TEST_P(Guard, AsksAndGoesOnOnlyWhenSavedOrDiscarded) {
  const GuardCase& c = GetParam();
  // Escape counts as Cancel here: both leave the document and the window as they were.
  const bool goeson = c.answer == kSave || c.answer == kDiscard;
  NewObject("arm");
  switch (c.command) {
    case Command::New: PickMenu(0, FILE_NEW); break;
    case Command::Load: PickMenu(0, FILE_LOAD); break;
    case Command::Exit: PickMenu(0, FILE_EXIT); break;
    case Command::Close: script().CloseWindow(); break;
  }
  Answer("Save changes to untitled?", c.answer);
  // An untitled document is saved through the chooser.
  if (c.answer == kSave) ChooseFile("Save File", "walk.spf");
  // Load opens its own chooser once the question is settled, after the save chooser when the
  // answer was Save. Escape there ends the load without a file, so the one object must survive
  // even after Discard.
  if (c.command == Command::Load && goeson) {
    script().Call([] { EXPECT_STREQ(TopDialog()->GetText(), "Load File"); });
    script().Key(KEY_ESC, 27).Wait(1);
  }
  // Once the window is gone, nothing more runs.
  bool running = false;
  // The step writes to a local of the test by reference, which holds because Execute() returns
  // before the test does.
  script().Call([&] { running = true; });
  // Queued last, for the cases in which the window is still open. When Exit or Close has gone
  // through, the script stops before it, as it does before the probe.
  CloseDiscarding();
  dlg->Execute();

  // Tells Save from Discard, which otherwise end alike: New leaves no objects after both. It
  // relies on no walk.spf being in the current directory beforehand.
  EXPECT_EQ(fs::exists("walk.spf"), c.answer == kSave);
  if (c.command == Command::New) {
    EXPECT_EQ(tiles, goeson ? 0 : 1);
  } else if (c.command == Command::Load) {
    EXPECT_EQ(tiles, 1);  // the load was cancelled in its chooser
  } else {
    EXPECT_EQ(running, !goeson);
  }
}

// The row {"NewSave", New, kSave} runs as
// NewLoadExitClose/Guard.AsksAndGoesOnOnlyWhenSavedOrDiscarded/NewSave. Escape is tried for New
// and Close; the Load and Exit rows stop at Cancel.
INSTANTIATE_TEST_SUITE_P(
    NewLoadExitClose, Guard,
    ::testing::Values(GuardCase{"NewSave", Command::New, UnsavedChanges::kSave},
                      GuardCase{"NewDiscard", Command::New, UnsavedChanges::kDiscard},
                      GuardCase{"NewCancel", Command::New, UnsavedChanges::kCancel},
                      GuardCase{"NewEscape", Command::New, UnsavedChanges::kEscape},
                      GuardCase{"LoadSave", Command::Load, UnsavedChanges::kSave},
                      GuardCase{"LoadDiscard", Command::Load, UnsavedChanges::kDiscard},
                      GuardCase{"LoadCancel", Command::Load, UnsavedChanges::kCancel},
                      GuardCase{"ExitSave", Command::Exit, UnsavedChanges::kSave},
                      GuardCase{"ExitDiscard", Command::Exit, UnsavedChanges::kDiscard},
                      GuardCase{"ExitCancel", Command::Exit, UnsavedChanges::kCancel},
                      GuardCase{"CloseSave", Command::Close, UnsavedChanges::kSave},
                      GuardCase{"CloseDiscard", Command::Close, UnsavedChanges::kDiscard},
                      GuardCase{"CloseCancel", Command::Close, UnsavedChanges::kCancel},
                      GuardCase{"CloseEscape", Command::Close, UnsavedChanges::kEscape}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsavedChanges, AnUnmodifiedDocumentIsLeftWithoutAQuestion) {
  NewObject("arm");
  PickMenu(0, FILE_SAVE);
  ChooseFile("Save File", "walk.spf");
  PickMenu(0, FILE_NEW);
  script().Wait(1).Call([] {
    EXPECT_EQ(TopDialog(), dlg);
    EXPECT_EQ(tiles, 0);
  });
  // The empty document made by New is unmodified too, so Exit has nothing to ask. No
  // CloseDiscarding() is queued behind it: the exit itself has to end Execute().
  PickMenu(0, FILE_EXIT);
  dlg->Execute();
  EXPECT_FALSE(dlg->Running());
}

TEST_F(UnsavedChanges, ASaveThatFailsKeepsTheWindowOpen) {
  NewObject("arm");
  PickMenu(0, FILE_EXIT);
  Answer("Save changes to untitled?", kSave);
  // The test creates no directory called missing, so the file cannot be written. The next step
  // expects a box titled "Save" on top and confirms it with Enter.
  ChooseFile("Save File", "missing/walk.spf");
  script().Call([] { EXPECT_STREQ(TopDialog()->GetText(), "Save"); }).Key(KEY_ENTER, '\r').Wait(1);
  bool running = false;
  // Reads the dialog's own state after the failure. As running starts out false, the test also
  // fails if the window closes before this step is reached.
  script().Call([&] { running = dlg->Running(); });
  CloseDiscarding();
  dlg->Execute();
  EXPECT_TRUE(running);
}

// Follows one document through its states: untitled, starred, saved, starred by a flip, clean by
// undo, starred by redo, then replaced by New and by Load. Each title is checked in a step, since
// later steps change it.
TEST_F(UnsavedChanges, TheTitleNamesTheFileAndStarsAModifiedDocument) {
  script().Call([&] { EXPECT_EQ(driver().Title(), "Cutout - untitled"); });
  NewObject("arm");
  script().Call([&] { EXPECT_EQ(driver().Title(), "Cutout - untitled *"); });
  PickMenu(0, FILE_SAVE);
  ChooseFile("Save File", "walk.spf");
  script().Call([&] {
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf");
    // The one step is the new object. Had saving cleared the history, this would be 0, and the
    // object could no longer be undone.
    EXPECT_EQ(session.history.steps(), 1u) << "saving starts no new history";
  });
  ClickOn(dlg->flipbox).Wait(1);
  script().Call([&] { EXPECT_EQ(driver().Title(), "Cutout - walk.spf *"); });
  // Undoing back to what was saved is the saved document again.
  script().Ctrl('z').Wait(1).Call([&] { EXPECT_EQ(driver().Title(), "Cutout - walk.spf"); });
  // The redo is needed for what follows: it modifies the document again, so that New has a reason
  // to ask.
  script().Ctrl('y').Wait(1).Call([&] { EXPECT_EQ(driver().Title(), "Cutout - walk.spf *"); });
  PickMenu(0, FILE_NEW);
  Answer("Save changes to walk.spf?", kDiscard);
  script().Call([&] {
    EXPECT_EQ(driver().Title(), "Cutout - untitled");
    EXPECT_FALSE(session.history.canundo()) << "New starts a new history";
  });
  PickMenu(0, FILE_LOAD);
  // The file holds the document as it was before the discarded flip, which is one object.
  ChooseFile("Load File", "walk.spf");
  script().Call([&] {
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf");
    EXPECT_FALSE(session.history.canundo()) << "Load starts a new history";
    EXPECT_EQ(tiles, 1);
  });
  Run();
}

TEST_F(UnsavedChanges, CtrlSSavesToTheDocumentsFileOrAsksForOne) {
  NewObject("arm");
  // The document has no file yet, so this first Ctrl+S has to bring up the chooser that the next
  // line answers.
  script().Ctrl('s').Wait(1);
  ChooseFile("Save File", "walk.spf");
  ClickOn(dlg->flipbox).Wait(1);
  script().Ctrl('s').Wait(1).Call([&] {
    EXPECT_EQ(TopDialog(), dlg) << "a document with a file is saved without the chooser";
    EXPECT_FALSE(session.history.modified());
  });
  Run();
  SpriteDocument saved;
  // loadspritefile() returns an empty text on success and otherwise a message, which the failed
  // assertion then shows.
  ASSERT_EQ(loadspritefile("walk.spf", saved), "");
  ASSERT_EQ(saved.tiles.size(), 1u);
  // The first save was made with flip[0] at 0, so a 1 in the file proves that the second Ctrl+S
  // wrote it again.
  EXPECT_EQ(saved.tiles[0]->flip[0], 1);
}

TEST_F(UnsavedChanges, FileSaveOffersTheDocumentsOwnName) {
  NewObject("arm");
  PickMenu(0, FILE_SAVE);
  ChooseFile("Save File", "walk.spf");
  // Unlike Ctrl+S, the menu item opens the chooser even when the document has a file, with that
  // file's name filled in.
  PickMenu(0, FILE_SAVE);
  script().Wait(1).Call([] {
    auto* chooser = dynamic_cast<MAS::FileSelect*>(TopDialog());
    ASSERT_NE(chooser, nullptr);
    EXPECT_STREQ(chooser->name_box.GetText(), "walk.spf");
  });
  script().Key(KEY_ESC, 27).Wait(1);
  Run();
}

TEST_F(UnsavedChanges, TheUndoAndRedoItemsNameTheirStepsAndAreDisabledWithoutOne) {
  script().Call([] {
    EXPECT_FALSE(dlg->filemenu.ItemEnabled(FILE_UNDO));
    EXPECT_FALSE(dlg->filemenu.ItemEnabled(FILE_REDO));
  });
  NewObject("arm");
  ClickOn(dlg->flipbox).Wait(1);
  PickMenu(0, FILE_UNDO);
  // Two steps were made and one undone, so there is one to go each way: the new object can still
  // be undone and the flip redone.
  script().Call([] {
    EXPECT_TRUE(dlg->filemenu.ItemEnabled(FILE_UNDO));
    EXPECT_TRUE(dlg->filemenu.ItemEnabled(FILE_REDO));
    EXPECT_EQ(session.history.undoname(), "new object arm");
    EXPECT_EQ(session.history.redoname(), "flip arm");
    EXPECT_EQ(tile[0]->flip[0], 0);
  });
  PickMenu(0, FILE_REDO);
  script().Call([] {
    EXPECT_FALSE(dlg->filemenu.ItemEnabled(FILE_REDO));
    EXPECT_EQ(tile[0]->flip[0], 1);
  });
  Run();
}

TEST_F(UnsavedChanges, TheMenuItemsCaptionTheirSteps) {
  NewObject("arm");
  ClickOn(dlg->flipbox).Wait(1);
  script().Ctrl('z').Wait(1).Call([] {
    EXPECT_STREQ(dlg->filemenu.ItemText(FILE_UNDO), "Undo new object arm");
    EXPECT_STREQ(dlg->filemenu.ItemText(FILE_REDO), "Redo flip arm");
  });
  // The second undo takes back the new object. With no step left to undo, the caption falls back
  // to the bare "Undo", and the redo caption moves from the flip to the object.
  script().Ctrl('z').Wait(1);
  Run();
  EXPECT_STREQ(dlg->filemenu.ItemText(FILE_UNDO), "Undo");
  EXPECT_STREQ(dlg->filemenu.ItemText(FILE_REDO), "Redo new object arm");
  EXPECT_EQ(tiles, 0);
}

// Text typed into a box that has not yet taken it: Enter or the focus
// leaving would.
struct TypingCase {
  const char* name;
  // A function rather than a pointer, because the table is built before the fixture has set up a
  // dialog. The box is looked up when a step needs it.
  MAS::Widget* (*box)();
  const char* typed;
  const char* step;  // the undo step the typing makes
  const char* path;  // the object's path in the file
  int x1;            // the export rectangle's first corner in the file
};

void PrintTo(const TypingCase& c, std::ostream* out) { *out << c.name; }

class Typing : public UnsavedChanges, public ::testing::WithParamInterface<TypingCase> {
 protected:
  // arm, saved as walk.spf; then the case's typing, left in its box.
  void SaveAndType(const TypingCase& c) {
    // The steps keep c by reference, so it must live until the script has run. The parameter from
    // GetParam() does; a temporary case would not.
    NewObject("arm");
    script().Ctrl('s').Wait(1);
    ChooseFile("Save File", "walk.spf");
    script().Call([&c] { dlg->SetFocus(c.box()); });
    // End and one Backspace clear a box that holds a single character: the corner's 0 becomes 42
    // and not 042. The path box is empty at this point, so there they change nothing. The 8 is the
    // character code of Backspace, not a repeat count.
    script().Key(KEY_END).Key(KEY_BACKSPACE, 8).Type(c.typed).Wait(1).Call([&c] {
      EXPECT_EQ(dlg->Focus(), c.box());
      EXPECT_FALSE(session.history.modified()) << "the typing is not applied yet";
    });
  }
  // Checks both fields in both cases, so the one that was not typed into must have kept its
  // default: x1 is 0 for PathBox, and the path is empty for X1.
  static void ExpectSaved(const TypingCase& c) {
    SpriteDocument saved;
    ASSERT_EQ(loadspritefile("walk.spf", saved), "");
    ASSERT_EQ(saved.tiles.size(), 1u);
    EXPECT_STREQ(saved.tiles[0]->path, c.path);
    EXPECT_EQ(saved.x1, c.x1);
  }
};

TEST_P(Typing, CtrlSSavesWhatWasTypedAsOneStep) {
  const TypingCase& c = GetParam();
  SaveAndType(c);
  // The focus is still in the box when Ctrl+S arrives, so the save itself has to take over the
  // text. The last step's name shows that this went through the history.
  script().Ctrl('s').Wait(1).Call([&] {
    EXPECT_EQ(TopDialog(), dlg);
    EXPECT_EQ(session.history.undoname(), c.step);
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf");
  });
  Run();
  ExpectSaved(c);
}

TEST_P(Typing, ClosingAsksAboutWhatWasTyped) {
  const TypingCase& c = GetParam();
  SaveAndType(c);
  // The document was unmodified up to here, so a question can appear only if the typed text is
  // applied before the window decides whether to ask.
  script().CloseWindow();
  Answer("Save changes to walk.spf?", kSave);
  bool running = false;
  script().Call([&] { running = true; });
  CloseDiscarding();
  dlg->Execute();
  EXPECT_FALSE(running);
  ExpectSaved(c);
}

// The casts give both lambdas the return type MAS::Widget*. Without them each would return its own
// widget type and not convert to the function pointer in TypingCase.
INSTANTIATE_TEST_SUITE_P(
    PathBoxAndCorner, Typing,
    ::testing::Values(TypingCase{"PathBox", [] { return static_cast<MAS::Widget*>(&dlg->pathbox); }, "arm.png",
                                 "path of arm", "arm.png", 0},
                      TypingCase{"X1", [] { return static_cast<MAS::Widget*>(&dlg->x1spin); }, "42",
                                 "export rectangle", "", 42}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnsavedChanges, EnterInThePathBoxAppliesThePath) {
  NewObject("arm");
  ClickOn(dlg->pathbox).Type("arm.png").Key(KEY_ENTER, '\r').Wait(1).Call([&] {
    EXPECT_STREQ(tile[0]->path, "arm.png");
    EXPECT_EQ(session.history.undoname(), "path of arm");
    EXPECT_EQ(dlg->Focus(), &dlg->pathbox) << "Enter leaves the focus where it is";
  });
  Run();
}

// Start and finish make undo steps, yet the modified state has to ignore them, both alone and
// beneath a step that does change the file's content.
TEST_F(UnsavedChanges, TheStartAndTheFinishAloneLeaveNothingToSave) {
  NewObject("arm");
  script().Ctrl('s').Wait(1);
  ChooseFile("Save File", "walk.spf");
  script().Call([] { dlg->framelist.SetSelection(3); });
  ClickOn(dlg->setstartbutton).Wait(1);
  script().Call([] { dlg->framelist.SetSelection(5); });
  ClickOn(dlg->setfinishbutton).Wait(1).Call([&] {
    EXPECT_EQ(exrange.start, 3);
    EXPECT_EQ(exrange.finish, 5);
    EXPECT_EQ(session.history.undoname(), "set finish 5") << "still a step of its own";
    EXPECT_FALSE(session.history.modified());
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf");
  });
  // With something the file holds changed, undoing it is the saved file
  // again, whatever the start.
  ClickOn(dlg->flipbox).Wait(1).Call([&] { EXPECT_EQ(driver().Title(), "Cutout - walk.spf *"); });
  // Undoes the flip and nothing else: the finish stays 5 and the star goes, although two steps
  // made since the save are still in the history.
  script().Ctrl('z').Wait(1).Call([&] {
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf");
    EXPECT_EQ(exrange.finish, 5);
  });
  script().Ctrl('z').Wait(1).Call([&] { EXPECT_EQ(exrange.finish, 0) << "undone all the same"; });
  // The start is still 3 here, as just the finish was undone. New must replace the document
  // without a question all the same.
  PickMenu(0, FILE_NEW);
  script().Wait(1).Call([] {
    EXPECT_EQ(TopDialog(), dlg) << "nothing to ask";
    EXPECT_EQ(tiles, 0);
  });
  Run();
}

// A 20 x 10 grey picture, selected in single-bitmap mode, in a document
// that is walk.spf; paint in green.
class UnmergedPaint : public UnsavedChanges {
 protected:
  void SetUp() override {
    UnsavedChanges::SetUp();
    MakeObjects({"arm"});
    tile[0]->Create(20, 10);
    tile[0]->Clear(MAS::Color(128, 128, 128));
    tile[0]->hasbitmap = true;
    dlg->objlist.SetSelection(0);
    // Gives the document a name without writing a file, so walk.spf exists later only if the
    // test's own save made it.
    documentpath = "walk.spf";
    // Switches to single-bitmap mode, but only when the script runs; the colour below is set at
    // once.
    PickMenu(1, 0);
    session.paint.color = makecol(0, 200, 0);
  }
  // One Pen pixel on the picture's pixel (5, 5), at zoom 1 without a pan.
  MAS::Script& Paint() {
    // The picture's middle lies at (200, 150) in the canvas. Half its size, 10 and 5, leads back
    // to its corner, and 5 and 5 on to the pixel: canvas (195, 150). The canvas position is read
    // while queueing, so the canvas must not move afterwards.
    const int x = dlg->canvas.x() + 200 + 5 - 10, y = dlg->canvas.y() + 150 + 5 - 5;
    return script().Move(x, y).Press(1).Wait(1).Release(1).Wait(1);
  }
  // The question about paint not merged, checked; then the answer's keys.
  MAS::Script& AnswerPainting(int answer) {
    script().Wait(1).Call([] {
      auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
      ASSERT_NE(box, nullptr) << "nothing asked";
      EXPECT_STREQ(box->GetTitle(), "Save changes");
      EXPECT_STREQ(box->line1.GetText(), "The painting is not merged.");
      EXPECT_STREQ(box->line2.GetText(), "Merge it and save changes to walk.spf?");
      EXPECT_STREQ(box->button1.GetText(), "Merge and save");
      EXPECT_STREQ(box->button2.GetText(), "Discard");
      EXPECT_STREQ(box->button3.GetText(), "Cancel");
    });
    switch (answer) {
      case kSave: return script().Key(KEY_ENTER, '\r').Wait(1);
      case kDiscard: return script().Key(KEY_TAB).Key(KEY_ENTER, '\r').Wait(1);
      default: return script().Key(KEY_TAB).Key(KEY_TAB).Key(KEY_ENTER, '\r').Wait(1);
    }
  }
  // The saved picture's pixel (5, 5) is green: the paint was merged first.
  static void ExpectMergedInFile() {
    SpriteDocument saved;
    ASSERT_EQ(loadspritefile("walk.spf", saved), "");
    ASSERT_EQ(saved.tiles.size(), 1u);
    // GetPixel() gives a packed colour, which getr(), getg() and getb() split up. The grey of 128
    // that was there before would fail in all three channels.
    const int c = saved.tiles[0]->GetPixel(5, 5);
    EXPECT_EQ(getr(c), 0);
    EXPECT_EQ(getg(c), 200);
    EXPECT_EQ(getb(c), 0);
  }
};

TEST_F(UnmergedPaint, KeepsTheStarAfterASave) {
  Paint().Call([&] { EXPECT_EQ(driver().Title(), "Cutout - walk.spf *"); });
  // The save goes through and writes the picture, but the paint layer stays separate, so the star
  // must remain.
  script().Ctrl('s').Wait(1).Call([&] {
    EXPECT_TRUE(fs::exists("walk.spf"));
    EXPECT_TRUE(session.history.unmergedpaint());
    EXPECT_EQ(driver().Title(), "Cutout - walk.spf *") << "no file holds the paint layer";
  });
  // Leaving right after the save must still ask, because the paint would be lost.
  script().Ctrl('q');
  AnswerPainting(kCancel).Call([] { EXPECT_TRUE(dlg->Running()); });
  Run();
}

struct PaintGuardCase {
  const char* name;
  Command command;
  int answer;
};

void PrintTo(const PaintGuardCase& c, std::ostream* out) { *out << c.name; }

class PaintGuard : public UnmergedPaint, public ::testing::WithParamInterface<PaintGuardCase> {};

TEST_P(PaintGuard, MergesAndSavesDiscardsOrStays) {
  const PaintGuardCase& c = GetParam();
  const bool goeson = c.answer == kSave || c.answer == kDiscard;
  Paint();
  switch (c.command) {
    case Command::New: PickMenu(0, FILE_NEW); break;
    case Command::Load: PickMenu(0, FILE_LOAD); break;
    case Command::Exit: PickMenu(0, FILE_EXIT); break;
    case Command::Close: script().CloseWindow(); break;
  }
  // No save chooser follows a Save here, in contrast to Guard, because the document already has
  // its file name.
  AnswerPainting(c.answer);
  if (c.command == Command::Load && goeson) {
    script().Call([] { EXPECT_STREQ(TopDialog()->GetText(), "Load File"); });
    script().Key(KEY_ESC, 27).Wait(1);
  }
  bool running = false;
  script().Call([&] {
    running = true;
    // Has to be looked at inside the script: CloseDiscarding() comes next and ends the session the
    // paint belongs to.
    if (!goeson) {
      EXPECT_TRUE(session.history.unmergedpaint()) << "Cancel keeps the paint";
    }
  });
  CloseDiscarding();
  dlg->Execute();

  EXPECT_EQ(fs::exists("walk.spf"), c.answer == kSave);
  // The file's existence alone would not show that the paint was merged before the save, so the
  // pixel is read back.
  if (c.answer == kSave) ExpectMergedInFile();
  if (c.command == Command::New) {
    EXPECT_EQ(tiles, goeson ? 0 : 1);
  }
  if (c.command == Command::Exit || c.command == Command::Close) {
    EXPECT_EQ(running, !goeson);
  }
}

// A selection of the combinations: Save is tried with all four commands, Discard with New and
// Close, Cancel with Load and Exit.
INSTANTIATE_TEST_SUITE_P(
    NewLoadExitClose, PaintGuard,
    ::testing::Values(PaintGuardCase{"NewMergeAndSave", Command::New, UnsavedChanges::kSave},
                      PaintGuardCase{"NewDiscard", Command::New, UnsavedChanges::kDiscard},
                      PaintGuardCase{"LoadMergeAndSave", Command::Load, UnsavedChanges::kSave},
                      PaintGuardCase{"LoadCancel", Command::Load, UnsavedChanges::kCancel},
                      PaintGuardCase{"ExitMergeAndSave", Command::Exit, UnsavedChanges::kSave},
                      PaintGuardCase{"ExitCancel", Command::Exit, UnsavedChanges::kCancel},
                      PaintGuardCase{"CloseMergeAndSave", Command::Close, UnsavedChanges::kSave},
                      PaintGuardCase{"CloseDiscard", Command::Close, UnsavedChanges::kDiscard}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
