/*
 * Plays scripted mouse and key input to message boxes, a colour selector and a file selector, and
 * checks what they show and return. In the tests that open a popup, PopupFromRoot queues the
 * blocking Popup call, the input steps are queued behind it, and Run plays the script until the
 * root closes. Results are written through captured references, so the popup and result variables
 * must outlive Run. A position known before opening can be queued directly; one that depends on
 * layout is read in a step that runs while the popup is open. The file selector tests work on real
 * files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "kit/color_select.h"
#include "kit/file_select.h"
#include "kit/message_box.h"
#include "popup_session.h"

namespace {

using MAS::ColorSelect;
using MAS::FileSelect;
using MAS::MessageBox;
using MAS::Window;

// The selectors are popped up with their corner here; a point of a child
// on the screen is then known before the popup lays anything out.
constexpr int kCornerX = 100, kCornerY = 100;
// Turns a client coordinate of a popup into a screen coordinate, and holds just for popups opened
// at the corner above, not for centred ones. Client x 195 becomes 295 plus the border.
int ScreenX(int client_x) { return kCornerX + Window::kBorder + client_x; }
// The vertical offset is the title height instead of the border, because the client area starts
// below the title.
int ScreenY(int client_y) { return kCornerY + Window::kTitleHeight + client_y; }

// Adds nothing to the session; it gives these tests a suite name of their own.
class MessageBoxTest : public PopupSession {};

// How a three-button box is closed, and what Popup returns for it.
struct Closing {
  // Becomes the last part of the test's name, so it must be unique in the suite and hold nothing
  // but letters and digits.
  const char* name;
  // Takes precedence over the key: a value other than 0 means that the key is not looked at.
  int button;  // 1..3 clicked, 0 for none
  int key;     // else this key
  int result;
};

// Joins the popup session with the parameter, so that one test body runs once for each Closing.
class MessageBoxClosingTest : public MessageBoxTest, public ::testing::WithParamInterface<Closing> {};

// One body serves clicks and keys: the box is opened, closed in the way the case says, and the
// returned number is compared after the loop has ended.
TEST_P(MessageBoxClosingTest, ReturnsTheButtonThatClosedIt) {
  const Closing& c = GetParam();
  MessageBox box("Question", "Save the changes?", nullptr, nullptr, "Yes", "No", "Cancel");
  // The null entry at index 0 lets the button numbers 1 to 3 be used as indexes directly.
  MAS::Button* buttons[] = {nullptr, &box.button1, &box.button2, &box.button3};
  // No case expects -1, so a popup that never ran cannot pass as Escape, which expects 0.
  int result = -1;
  PopupFromRoot([&] { result = box.Popup(&root_); });
  if (c.button)
    ClickOn(*buttons[c.button]);
  else
    script().Key(c.key);
  Run();
  EXPECT_EQ(result, c.result);
}

// Enter gives the same result as clicking the first button, and Escape gives 0, which is no
// button's number.
INSTANTIATE_TEST_SUITE_P(Cases, MessageBoxClosingTest,
                         ::testing::Values(Closing{"First", 1, 0, 1}, Closing{"Second", 2, 0, 2},
                                           Closing{"Third", 3, 0, 3}, Closing{"Enter", 0, KEY_ENTER, 1},
                                           Closing{"Escape", 0, KEY_ESC, 0}),
                         [](const auto& info) { return info.param.name; });

// The box in the title bar gives 0, the same result as Escape, even if there is just one button to
// choose.
TEST_F(MessageBoxTest, CloseBoxReturnsNothingChosen) {
  MessageBox box("Question", "Really?", nullptr, nullptr, "OK");
  int result = -1;
  PopupFromRoot([&] { result = box.Popup(&root_, 100, 100); });
  // The point is 12 pixels in from the right edge and 10 down from the top. It is worked out in a
  // step because the box's width is settled when it opens.
  script().Call([&] { script().Click(box.x() + box.w() - 12, box.y() + 10); });
  Run();
  EXPECT_EQ(result, 0);
}

// Texts set between construction and Popup must count in the layout: button2 was given no text at
// first and has to appear, while button3 and line2 stay without text and hidden.
TEST_F(MessageBoxTest, LaysOutTextsChangedAfterConstruction) {
  MessageBox box("Message", "This is a message.", nullptr, nullptr, "OK");
  box.button1.SetText("Yes");
  box.button2.SetText("No");
  box.line1.SetText("Delete a rather long object name that widens the box ?");
  box.SetTitle("Delete object...");
  int result = -1;
  PopupFromRoot([&] { result = box.Popup(&root_); });
  // These checks run inside the popup's own loop, after it has laid itself out and before the
  // click below closes it.
  script().Wait(1).Call([&] {
    EXPECT_STREQ(box.GetTitle(), "Delete object...");
    EXPECT_FALSE(box.button2.Hidden());
    EXPECT_TRUE(box.button3.Hidden());
    EXPECT_TRUE(box.line2.Hidden());
    EXPECT_GE(box.line1.x(), 0);
    // Together with the check before it, this shows that the box has grown to hold the longer
    // line.
    EXPECT_LE(box.line1.x() + box.line1.w(), box.ClientWidth());
    // The buttons are centred in their row, beside each other.
    EXPECT_EQ(box.button1.x(), box.ClientWidth() - (box.button2.x() + box.button2.w()));
    EXPECT_LE(box.button1.x() + box.button1.w(), box.button2.x());
    EXPECT_GT(box.button1.y(), box.line1.y() + box.line1.h());
    EXPECT_LE(box.button1.y() + box.button1.h(), box.ClientHeight());
    EXPECT_FALSE(box.HasFlag(MAS::W_RESIZABLE));
  });
  // Queued after the checks, since this click closes the box.
  ClickOn(box.button2);
  Run();
  EXPECT_EQ(result, 2);
}

// The kind of dialog a caller holds makes no difference: a box popped up
// through the base class lays itself out and centres itself the same way.
TEST_F(MessageBoxTest, PoppedUpAsAPlainDialogItStillLaysItselfOut) {
  // Button2 gets its text after construction, so it can be visible in the popup just when the
  // layout is done again on opening.
  MessageBox box("Message", "This is a message.", nullptr, nullptr, "OK");
  box.button2.SetText("No");
  MAS::Dialog& dialog = box;
  int result = -1;
  // No position is given, which asks for centring. Were the box's own preparation skipped in a
  // call through the base class, the checks below would fail.
  PopupFromRoot([&] { result = dialog.Popup(&root_); });
  script().Wait(1).Call([&] {
    EXPECT_FALSE(box.button2.Hidden());
    // The root's backdrop is 640 by 480. The division rounds down: a box 301 wide would stand at x
    // 169.
    EXPECT_EQ(box.x(), (640 - box.w()) / 2);
    EXPECT_EQ(box.y(), (480 - box.h()) / 2);
  });
  ClickOn(box.button2);
  Run();
  EXPECT_EQ(result, 2);
}

class ColorSelectTest : public PopupSession {};

// The sliders are 150 pixels wide at client x 55, one under the other from
// client y 10, 26 apart; OK and Cancel at client (120, 88) and (210, 88),
// 80 x 24; the swatch at client (245, 10).
TEST_F(ColorSelectTest, OkReturnsTheColourOfTheMovedSliders) {
  // Three different starting values make it visible if a slider changes the wrong part; green is
  // not moved and must stay 100.
  ColorSelect select("Colour", MAS::Color(10, 100, 200));
  MAS::Color chosen;
  PopupFromRoot([&] { chosen = select.Popup(&root_, kCornerX, kCornerY); });
  // Slider tops lie at client y 10, 36 and 62, so 19 and 71 are both 9 pixels into their row. The
  // drags end outside the range 55 to 205, so the values must stop at 255 and 0 instead of running
  // past.
  script().Drag(ScreenX(195), ScreenY(19), ScreenX(400), ScreenY(19));     // red to the right end
  script().Drag(ScreenX(60), ScreenY(71), ScreenX(-100), ScreenY(71));     // blue to the left end
  script().Wait(1).Call([&] {
    // Samples the swatch 22 pixels right of and 35 below its corner. The screen is read here, not
    // the selector's values, so the sliders must already have updated the swatch.
    EXPECT_EQ(ShownR(ScreenX(267), ScreenY(45)), 255);
    EXPECT_EQ(ShownG(ScreenX(267), ScreenY(45)), 100);
    EXPECT_EQ(ShownB(ScreenX(267), ScreenY(45)), 0);
  });
  // The middle of OK: 120 + 80 / 2 is 160 and 88 + 24 / 2 is 100.
  script().Click(ScreenX(160), ScreenY(100));
  Run();
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen.r(), 255);
  EXPECT_EQ(chosen.g(), 100);
  EXPECT_EQ(chosen.b(), 0);
}

// The same selector is opened twice in a row. The steps up to the click on Cancel are used up by
// the first popup, which leaves Escape for the second.
TEST_F(ColorSelectTest, CancelAndEscapeReturnNoColour) {
  ColorSelect select("Colour", MAS::Color(10, 100, 200));
  MAS::Color by_cancel(0), by_escape(0);
  PopupFromRoot([&] {
    by_cancel = select.Popup(&root_, kCornerX, kCornerY);
    by_escape = select.Popup(&root_, kCornerX, kCornerY);
  });
  // Red is moved first so that Cancel has a changed colour to discard. Cancel's middle is at 210 +
  // 80 / 2, which is 250.
  script().Drag(ScreenX(195), ScreenY(19), ScreenX(400), ScreenY(19)).Click(ScreenX(250), ScreenY(100));
  script().Key(KEY_ESC);
  Run();
  EXPECT_FALSE(by_cancel);
  EXPECT_FALSE(by_escape);
}

// Copies the row texts in list order, so one comparison covers the content, the count and the
// sorting.
std::vector<std::string> Items(const MAS::ListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.Size(); ++i) items.push_back(list.GetItemText(i));
  return items;
}

// A folder of its own for each test:
//   a.bmp  B.PCX  notes.txt  .hidden.bmp  sub/inner.tga
class FileSelectTest : public PopupSession {
 protected:
  // The session is set up first, then the folder. A fatal assertion here ends SetUp, and the test
  // body is then not run.
  void SetUp() override {
    PopupSession::SetUp();
    // Must be a writable array: mkdtemp replaces the X's in place with a unique ending, which
    // keeps tests that run side by side apart.
    char path[] = "/tmp/file-select-XXXXXX";
    ASSERT_NE(mkdtemp(path), nullptr);
    dir_ = path;
    // The mix of cases and the leading dot serve the checks on sorting, filters and hidden files.
    // The content is of no interest, just the names.
    for (const char* name : {"a.bmp", "B.PCX", "notes.txt", ".hidden.bmp"}) std::ofstream(dir_ + "/" + name) << "x";
    std::filesystem::create_directory(dir_ + "/sub");
    std::ofstream(dir_ + "/sub/inner.tga") << "x";
  }
  void TearDown() override {
    // Removes the whole tree, including files and folders that a test added itself.
    std::filesystem::remove_all(dir_);
    PopupSession::TearDown();
  }

  // The middle of the first row of a list.
  void ClickFirstRow(const MAS::Widget& list) { script().Click(ScreenX(list.x() + 20), ScreenY(list.y() + 5)); }

  // Has no slash at the end, so paths are built as dir_ + "/" + name.
  std::string dir_;
};

struct Listing {
  const char* name;
  // The attributes handed to the selector: 0 lists ordinary files, and FA_HIDDEN adds the hidden
  // ones to them.
  int attrib;
  // In the order in which the list must show them.
  std::vector<std::string> files;
};

class FileSelectListingTest : public FileSelectTest, public ::testing::WithParamInterface<Listing> {};

// Needs no popup, because the constructor already fills both lists. The folders must be the same
// whatever the attributes are.
TEST_P(FileSelectListingTest, ListsFoldersAndTheFilesOfTheAttributes) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", GetParam().attrib);
  EXPECT_EQ(Items(select.folder_list), (std::vector<std::string>{"..", "sub"}));
  EXPECT_EQ(Items(select.file_list), GetParam().files);
}

// Sorting ignores case: a.bmp comes before B.PCX, though a plain byte comparison would put the
// capital first. The name with the dot comes before both.
INSTANTIATE_TEST_SUITE_P(Cases, FileSelectListingTest,
                         ::testing::Values(Listing{"Plain", 0, {"a.bmp", "B.PCX", "notes.txt"}},
                                           Listing{"Hidden", FA_HIDDEN, {".hidden.bmp", "a.bmp", "B.PCX", "notes.txt"}},
                                           Listing{"Everything", 255, {".hidden.bmp", "a.bmp", "B.PCX", "notes.txt"}}),
                         [](const auto& info) { return info.param.name; });

// Filters are separated by bars and the patterns in their brackets by semicolons. The first filter
// is in force at the start, and no .spf file exists, so the list begins empty.
TEST_F(FileSelectTest, ChoosingAFilterRefillsTheFiles) {
  FileSelect select("Open", dir_.c_str(), "Sprite Files (*.spf)|All bitmaps (*.bmp;*.pcx;*.tga)|All files (*.*)", 0);
  EXPECT_EQ(Items(select.file_list), std::vector<std::string>{});
  PopupFromRoot([&] { select.Popup(&root_, kCornerX, kCornerY); });
  // Clicking the first filter gives the list the focus without changing the choice; Down then
  // moves to the bitmaps. Here *.pcx has to match B.PCX, so case does not count.
  ClickFirstRow(select.filter_list);
  script().Key(KEY_DOWN).Call([&] {
    EXPECT_EQ(Items(select.file_list), (std::vector<std::string>{"a.bmp", "B.PCX"}));
  });
  script().Key(KEY_ESC);
  Run();

  // Works on a closed selector too: the filters are replaced and the files listed again at once.
  select.SetFilter("Text (*.TXT)");
  EXPECT_EQ(Items(select.filter_list), std::vector<std::string>{"Text (*.TXT)"});
  EXPECT_EQ(Items(select.file_list), std::vector<std::string>{"notes.txt"});
}

TEST_F(FileSelectTest, ClickingAFileNamesAndHighlightsItAndOkReturnsItsPath) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  const char* chosen = nullptr;
  PopupFromRoot([&] { chosen = select.Popup(&root_, kCornerX, kCornerY); });
  script().Call([&] {
    EXPECT_EQ(select.folder_list.Selection(), -1);
    EXPECT_EQ(select.file_list.Selection(), -1);
  });
  script().Call([&] {
    // Rows count from 0, so this is B.PCX. The row's centre is relative to the selector, whose
    // screen position is added in the click.
    MAS::Point row = select.file_list.RowCentre(1);
    script().Click(select.ScreenX() + row.x, select.ScreenY() + row.y).Call([&] {
      EXPECT_STREQ(select.name_box.GetText(), "B.PCX");
      EXPECT_EQ(select.file_list.Selection(), 1);
    });
    // Queued behind the nested checks, so they see the selector before OK closes it.
    ClickOn(select.ok_button);
  });
  Run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::string(chosen), dir_ + "/B.PCX");
}

// Whatever the name box says is highlighted in the file list, or nothing.
TEST_F(FileSelectTest, TypingANameMovesTheHighlight) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  std::vector<int> highlighted;
  // Reads the highlight when the step runs, not when it is queued, so one note can be used after
  // several edits.
  auto note = [&] { highlighted.push_back(select.file_list.Selection()); };
  PopupFromRoot([&] { select.Popup(&root_, kCornerX, kCornerY); });
  // "notes.tx" matches nothing, the added t makes it row 2, and Backspace takes the match away
  // again. The second argument of Key is the character that goes with the key.
  script().Type("notes.tx").Call(note).Type("t").Call(note).Key(KEY_BACKSPACE, 8).Call(note);
  // From "notes.tx", Home and four Deletes leave "s.tx"; typing in front of it gives "a.bmps.tx".
  // The four Deletes that follow remove the rest, so "a.bmp" remains and row 0 is highlighted.
  script().Key(KEY_HOME).Key(KEY_DEL, 127).Key(KEY_DEL, 127).Key(KEY_DEL, 127).Key(KEY_DEL, 127).Type("a.bmp");
  script().Key(KEY_DEL, 127).Key(KEY_DEL, 127).Key(KEY_DEL, 127).Key(KEY_DEL, 127).Call(note).Key(KEY_ESC);
  Run();
  EXPECT_EQ(highlighted, (std::vector<int>{-1, 2, -1, 0}));
}

// The selector opened on a file's path highlights that file in its folder.
TEST_F(FileSelectTest, AStartingFileNameIsHighlighted) {
  FileSelect select("Open", (dir_ + "/notes.txt").c_str(), "All files (*.*)", 0);
  EXPECT_STREQ(select.name_box.GetText(), "notes.txt");
  // Row 2, after a.bmp and B.PCX. The constructor alone splits the path and sets the highlight;
  // nothing is popped up.
  EXPECT_EQ(select.file_list.Selection(), 2);
  EXPECT_EQ(select.folder_list.Selection(), -1);
}

TEST_F(FileSelectTest, TypingReplacesTheStartingFileName) {
  FileSelect select("Save", (dir_ + "/notes.txt").c_str(), "All files (*.*)", 0);
  const char* chosen = nullptr;
  PopupFromRoot([&] { chosen = select.Popup(&root_, kCornerX, kCornerY); });
  // The first key typed must replace the old name; if it were added at the end, the result would
  // be notes.txtwalk.spf. The file need not exist to be chosen.
  script().Type("walk.spf").Key(KEY_ENTER, '\r');
  Run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::string(chosen), dir_ + "/walk.spf");
}

struct Choosing {
  const char* name;
  // Runs while the selector is open, so positions on the screen can be read. The steps must choose
  // B.PCX and so close the selector themselves.
  std::function<void(MAS::Script&, FileSelect&)> steps;  // with the list of files focused
};

class FileSelectChoosingTest : public FileSelectTest, public ::testing::WithParamInterface<Choosing> {};

// OK is not clicked: the steps alone must end the popup with a result.
TEST_P(FileSelectChoosingTest, ChoosesTheFileAtOnce) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  const char* chosen = nullptr;
  PopupFromRoot([&] { chosen = select.Popup(&root_, kCornerX, kCornerY); });
  script().Call([&] {
    // Without this the keys would go to the name box, which takes the typing when the selector
    // opens.
    select.SetFocus(&select.file_list);
    GetParam().steps(script(), select);
  });
  Run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::string(chosen), dir_ + "/B.PCX");
}

// The screen position of row 1, B.PCX. It is read from the selector's current place, so call it
// when the popup is open.
MAS::Point SecondFile(FileSelect& select) {
  MAS::Point row = select.file_list.RowCentre(1);
  return {select.ScreenX() + row.x, select.ScreenY() + row.y};
}

// With nothing highlighted at first, the first Down goes to row 0 and the second to row 1. The
// double click still counts as one with a wait of 10 between its clicks.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSelectChoosingTest,
    ::testing::Values(Choosing{"DoubleClick",
                               [](MAS::Script& s, FileSelect& select) {
                                 MAS::Point p = SecondFile(select);
                                 s.Click(p.x, p.y).Wait(10).Click(p.x, p.y);
                               }},
                      Choosing{"KeysAndEnter",
                               [](MAS::Script& s, FileSelect&) { s.Key(KEY_DOWN).Key(KEY_DOWN).Key(KEY_ENTER, 13); }},
                      Choosing{"ClickAndEnter",
                               [](MAS::Script& s, FileSelect& select) {
                                 MAS::Point p = SecondFile(select);
                                 s.Click(p.x, p.y).Key(KEY_ENTER, 13);
                               }}),
    [](const auto& info) { return info.param.name; });

// OK with no name enters the highlighted folder; its listing starts with
// nothing highlighted.
TEST_F(FileSelectTest, OkWithoutANameEntersTheHighlightedFolder) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  PopupFromRoot([&] { select.Popup(&root_, kCornerX, kCornerY); });
  script().Call([&] {
    // Row 0 is "..", so row 1 is sub.
    MAS::Point row = select.folder_list.RowCentre(1);
    const MAS::Button& ok = select.ok_button;
    script().Click(select.ScreenX() + row.x, select.ScreenY() + row.y);
    // ClickOn would not do here: it adds its click at the end of the script when its step runs,
    // which would be behind the checks and Escape. Clicking directly keeps the order.
    script().Click(select.ScreenX(ok) + ok.w() / 2, select.ScreenY(ok) + ok.h() / 2).Call([&] {
      EXPECT_TRUE(select.Running());
      EXPECT_EQ(std::string(select.GetFolder()), dir_ + "/sub");
      EXPECT_EQ(select.folder_list.Selection(), -1);
      EXPECT_EQ(select.file_list.Selection(), -1);
    });
    script().Key(KEY_ESC);
  });
  Run();
}

// A path too long for the label shows its end, where the folder's own name
// is, after an ellipsis.
TEST_F(FileSelectTest, ALongFolderPathShowsItsEnd) {
  std::string folder = dir_;
  // Eight parts of 28 characters and a last one of 13 add 237 characters to the path, to make it
  // too wide for the label.
  for (int i = 0; i < 8; ++i) folder += "/a-rather-long-folder-name-" + std::to_string(i);
  folder += "/the-last-one";
  std::filesystem::create_directories(folder);
  FileSelect select("Open", folder.c_str(), "All files (*.*)", 0);
  const std::string shown = select.folder_label.GetText();
  // Takes three bytes in UTF-8, so the code below uses its size and does not count it as one
  // character.
  const std::string ellipsis = "\u2026";
  ASSERT_EQ(shown.substr(0, ellipsis.size()), ellipsis);
  // What follows the ellipsis must be exactly the end of the path: if 40 bytes are shown after it,
  // they are the last 40 of the folder.
  EXPECT_EQ(folder.substr(folder.size() - (shown.size() - ellipsis.size())), shown.substr(ellipsis.size()));
  EXPECT_NE(shown.find("/the-last-one"), std::string::npos);
  // The label must leave at least the same margin on the right as on the left, and the next check
  // makes sure that the path is not cut much shorter than the room allows.
  EXPECT_LE(select.folder_label.x() + select.folder_label.w(), select.ClientWidth() - select.folder_label.x());
  EXPECT_GT(select.folder_label.x() + select.folder_label.w(), select.ClientWidth() * 3 / 4);

  // A path that fits is shown whole, without an ellipsis.
  FileSelect short_one("Open", dir_.c_str(), "All files (*.*)", 0);
  EXPECT_EQ(std::string(short_one.folder_label.GetText()), dir_);
}

TEST_F(FileSelectTest, PoppedUpAsAPlainDialogItListsTheFolderAfresh) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  // Created after the constructor has filled the list, so it can appear just when Popup reads the
  // folder again, here through the base class.
  std::ofstream(dir_ + "/0-new.bmp") << "x";
  MAS::Dialog& dialog = select;
  PopupFromRoot([&] { dialog.Popup(&root_, kCornerX, kCornerY); });
  script().Wait(1).Call([&] {
    EXPECT_EQ(Items(select.file_list), (std::vector<std::string>{"0-new.bmp", "a.bmp", "B.PCX", "notes.txt"}));
  });
  script().Key(KEY_ESC);
  Run();
}

// Starts in sub: a double click on ".." goes up, the keys go back down into
// sub, and a double click on a file chooses it.
TEST_F(FileSelectTest, FoldersAreEnteredByDoubleClickOrEnter) {
  FileSelect select("Open", (dir_ + "/sub").c_str(), "All files (*.*)", 0);
  const char* chosen = nullptr;
  PopupFromRoot([&] { chosen = select.Popup(&root_, kCornerX, kCornerY); });
  // Two clicks on the same row make the double click; in both folders ".." is row 0.
  ClickFirstRow(select.folder_list);
  ClickFirstRow(select.folder_list);
  script().Call([&] { EXPECT_EQ(std::string(select.GetFolder()), dir_); });
  // Must count as a single click although it follows two others on the same spot. It highlights
  // "..", and Down moves on to sub.
  ClickFirstRow(select.folder_list);
  script().Key(KEY_DOWN).Key(KEY_ENTER).Call([&] {
    EXPECT_EQ(std::string(select.GetFolder()), dir_ + "/sub");
    EXPECT_EQ(Items(select.file_list), std::vector<std::string>{"inner.tga"});
  });
  // This double click chooses the file, which closes the selector and lets Run end.
  ClickFirstRow(select.file_list);
  ClickFirstRow(select.file_list);
  Run();
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(std::string(chosen), dir_ + "/sub/inner.tga");
}

struct Typed {
  const char* name;
  std::string text;
  std::string expected;  // relative to the test's folder unless absolute
};

class FileSelectTypedTest : public FileSelectTest, public ::testing::WithParamInterface<Typed> {};

// None of the three files exists, so this shows that a name for saving is accepted as typed.
// Relative names are joined to the selector's folder, and an absolute path is returned unchanged.
TEST_P(FileSelectTypedTest, OkWithATypedNameReturnsItsPath) {
  FileSelect select("Save", dir_.c_str(), "Sprite Files (*.spf)", 0);
  const char* chosen = nullptr;
  PopupFromRoot([&] { chosen = select.Popup(&root_, kCornerX, kCornerY); });
  script().Type(GetParam().text);
  ClickOn(select.ok_button);
  Run();
  ASSERT_NE(chosen, nullptr);
  const std::string& expected = GetParam().expected;
  // An expected path that starts with a slash is compared as it stands; others get the test's
  // folder in front.
  EXPECT_EQ(std::string(chosen), expected[0] == '/' ? expected : dir_ + "/" + expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, FileSelectTypedTest,
                         ::testing::Values(Typed{"NewName", "new.spf", "new.spf"},
                                           Typed{"InSubFolder", "sub/walk.spf", "sub/walk.spf"},
                                           Typed{"Absolute", "/elsewhere/walk.spf", "/elsewhere/walk.spf"}),
                         [](const auto& info) { return info.param.name; });

// A UTF-8 name is typed as it reads; a Latin-1 name is shown somehow and
// chosen with its own bytes.
TEST_F(FileSelectTest, NamesKeepTheirBytesWhetherUtf8OrNot) {
  const std::string folder = dir_ + "/accents";
  // The same word in two encodings: the accented letter takes two bytes in the first name and one
  // in the second. The dot ends the \xe9 escape, as it is no hex digit.
  const std::string utf8 = "caf\u00e9.bmp", latin1 = "caf\xe9.pcx";
  std::filesystem::create_directory(folder);
  for (const std::string& name : {utf8, latin1}) std::ofstream(folder + "/" + name) << "x";
  FileSelect select("Open", folder.c_str(), "All files (*.*)", 0);
  EXPECT_EQ(Items(select.file_list), (std::vector<std::string>{utf8, latin1}));
  std::string typed, clicked;  // the selector keeps only its last choice
  PopupFromRoot([&] {
    // A null result leaves the string empty, so the comparison at the end fails without reading
    // through a null pointer.
    if (const char* chosen = select.Popup(&root_, kCornerX, kCornerY)) typed = chosen;
    if (const char* chosen = select.Popup(&root_, kCornerX, kCornerY)) clicked = chosen;
  });
  script().Type("caf\u00e9.bmp").Key(KEY_ENTER);
  script().Call([&] {
    // Runs in the second popup, since Enter has closed the first. Row 1 is the Latin-1 name, which
    // is clicked because it cannot be typed as UTF-8 text.
    MAS::Point row = select.file_list.RowCentre(1);
    script().Click(select.ScreenX() + row.x, select.ScreenY() + row.y);
    ClickOn(select.ok_button);
  });
  Run();
  EXPECT_EQ(typed, folder + "/" + utf8);
  EXPECT_EQ(clicked, folder + "/" + latin1);
}

// Enter on the name of a folder opens that folder instead of returning its path: the selector
// keeps running and the name box is emptied for the next name.
TEST_F(FileSelectTest, TypingAFolderNameEntersIt) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  PopupFromRoot([&] { select.Popup(&root_, kCornerX, kCornerY); });
  script().Type("sub").Key(KEY_ENTER).Call([&] {
    EXPECT_TRUE(select.Running());
    EXPECT_EQ(std::string(select.GetFolder()), dir_ + "/sub");
    EXPECT_STREQ(select.name_box.GetText(), "");
  });
  script().Key(KEY_ESC);
  Run();
}

TEST_F(FileSelectTest, OkWithoutANameWaitsAndCancelReturnsNull) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  // Not null at the start, so the null at the end can come from nothing but Popup's return.
  const char* chosen = "untouched";
  PopupFromRoot([&] { chosen = select.Popup(&root_, kCornerX, kCornerY); });
  // The click is queued directly, so that it comes before the check; with ClickOn it would land
  // after it.
  script().Click(ScreenX(select.ok_button.x() + 10), ScreenY(select.ok_button.y() + 10)).Wait(1).Call([&] {
    EXPECT_TRUE(select.Running());
  });
  ClickOn(select.cancel_button);
  Run();
  EXPECT_EQ(chosen, nullptr);
}

// A click just before the selector closed and one just after it opens again
// are two single clicks, however quick.
TEST_F(FileSelectTest, AClickInAnEarlierPopupMakesNoDoubleClick) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  const char* second = "untouched";
  PopupFromRoot([&] {
    select.Popup(&root_, kCornerX, kCornerY);
    // Queued when the first popup has returned, so these steps are played to the second one. If
    // the two clicks were taken as a double click, a.bmp would be chosen and second would not be
    // null.
    ClickFirstRow(select.file_list);
    script().Key(KEY_ESC);
    second = select.Popup(&root_, kCornerX, kCornerY);
  });
  ClickFirstRow(select.file_list);
  script().Key(KEY_ESC);
  Run();
  EXPECT_EQ(second, nullptr);
}

// The selector keeps its last choice, so a second popup that is cancelled must return null and not
// the earlier path.
TEST_F(FileSelectTest, EscapeReturnsNullAfterAnEarlierChoice) {
  FileSelect select("Open", dir_.c_str(), "All files (*.*)", 0);
  const char* first = nullptr;
  const char* second = "untouched";
  PopupFromRoot([&] {
    first = select.Popup(&root_, kCornerX, kCornerY);
    // Shows that the first popup really made a choice; otherwise the null from the second would
    // prove nothing.
    EXPECT_NE(first, nullptr);
    second = select.Popup(&root_, kCornerX, kCornerY);
  });
  script().Type("x.spf").Key(KEY_ENTER).Key(KEY_ESC);
  Run();
  EXPECT_EQ(second, nullptr);
}

}  // namespace
