#include "kit/edit_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "kit/clear_screen.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"

namespace {

using MAS::EditBox;
using MAS::EV_ACTIVATE;
using MAS::EV_LOSTFOCUS;

class EditBoxTest : public KitSession {
 protected:
  // One 120x20 box at (100, 100), focused as the dialog's only focusable
  // widget, with the caret at the end of its text.
  void Build(const char* text, int max_length = -1) {
    box.Setup(100, 100, 120, 20, 0, 0, text, max_length);
    dialog.Add(backdrop);
    dialog.Add(box);
  }
  void Run() {
    script().Call([this] { dialog.Close(); });
    dialog.Execute();
  }

  RecordingDialog dialog;
  MAS::ClearScreen backdrop;
  EditBox box;
};

// Keys carry code points; the text holds them in UTF-8.
TEST_F(EditBoxTest, TypingInsertsPrintableCharactersAndIgnoresControlCharacters) {
  Build("");
  script().Type("ab C").Key(0, 2).Key(0, U'\u00e9').Key(0, 127).Key(0, 0x85).Key(0, U'\u20ac').Key(0, 0x1F600);
  script().Type("9");
  Run();
  EXPECT_STREQ(box.GetText(), "ab C\u00e9\u20ac\U0001F600" "9");
}

// The character Allegro's keyboard sends with a key, as the scripts must too.
int KeyboardAscii(int scancode) {
  switch (scancode) {
    case KEY_BACKSPACE:
      return 8;
    case KEY_DEL:
      return 127;
    case KEY_ENTER:
      return 13;
    default:
      return 0;
  }
}

struct Editing {
  std::vector<int> keys;  // scancodes, before typing "X"
  const char* expected;
};

TEST_F(EditBoxTest, CaretKeysMoveAndDeleteAroundTheCaret) {
  const Editing cases[] = {
      {{}, "helloX"},
      {{KEY_LEFT, KEY_LEFT}, "helXlo"},
      {{KEY_HOME}, "Xhello"},
      {{KEY_HOME, KEY_LEFT}, "Xhello"},
      {{KEY_RIGHT}, "helloX"},
      {{KEY_HOME, KEY_END}, "helloX"},
      {{KEY_BACKSPACE}, "hellX"},
      {{KEY_HOME, KEY_BACKSPACE}, "Xhello"},
      {{KEY_HOME, KEY_DEL}, "Xello"},
      {{KEY_DEL}, "helloX"},
      {{KEY_LEFT, KEY_LEFT, KEY_LEFT, KEY_DEL}, "heXlo"},
  };
  for (const Editing& c : cases) {
    SCOPED_TRACE(c.expected);
    Build("hello");
    for (int k : c.keys) script().Key(k, KeyboardAscii(k));
    script().Type("X");
    Run();
    EXPECT_STREQ(box.GetText(), c.expected);
  }
}

struct Utf8Editing {
  const char* start;
  std::vector<int> keys;  // scancodes, before typing "X"
  const char* expected;
};

// Two-, three- and four-byte characters, and a Latin-1 byte that is no UTF-8
// and counts as a character of its own.
TEST_F(EditBoxTest, CaretKeysStepOverAndDeleteWholeCharacters) {
  const Utf8Editing cases[] = {
      {"a\u00e9\u20ac\U0001F600", {KEY_LEFT}, "a\u00e9\u20acX\U0001F600"},
      {"a\u00e9\u20ac\U0001F600", {KEY_LEFT, KEY_LEFT}, "a\u00e9X\u20ac\U0001F600"},
      {"a\u00e9\u20ac\U0001F600", {KEY_HOME, KEY_RIGHT, KEY_RIGHT}, "a\u00e9X\u20ac\U0001F600"},
      {"a\u00e9\u20ac\U0001F600", {KEY_BACKSPACE, KEY_BACKSPACE}, "a\u00e9X"},
      {"a\u00e9\u20ac\U0001F600", {KEY_HOME, KEY_DEL, KEY_DEL}, "X\u20ac\U0001F600"},
      {"caf\xe9", {KEY_BACKSPACE}, "cafX"},
      {"caf\xe9", {KEY_LEFT}, "cafX\xe9"},
      {"\xc3\xa9\xa9", {KEY_LEFT, KEY_LEFT}, "X\xc3\xa9\xa9"},
  };
  for (const Utf8Editing& c : cases) {
    SCOPED_TRACE(c.expected);
    Build(c.start);
    for (int k : c.keys) script().Key(k, KeyboardAscii(k));
    script().Type("X");
    Run();
    EXPECT_STREQ(box.GetText(), c.expected);
  }
}

struct Limit {
  int max_length;
  int effective;
};

TEST_F(EditBoxTest, TextStopsGrowingAtTheMaximumLength) {
  const Limit cases[] = {{-1, 256}, {255, 255}, {3, 3}};
  for (const Limit& c : cases) {
    SCOPED_TRACE(c.max_length);
    Build("", c.max_length);
    std::string start(static_cast<size_t>(c.effective - 2), 'a');
    box.SetText(start.c_str());
    script().Type("xyz");
    Run();
    EXPECT_EQ(std::string(box.GetText()), start + "xy");
  }
}

// The limit counts bytes, and a character that does not fit whole is left
// out rather than cut.
TEST_F(EditBoxTest, TheMaximumLengthNeverCutsACharacter) {
  Build("", 5);
  script().Type("ab\u20ac\u00e9");
  Run();
  EXPECT_STREQ(box.GetText(), "ab\u20ac");
  box.SetText("a\u00e9\u00e9");
  EXPECT_STREQ(box.GetText(), "a\u00e9\u00e9");
  box.SetMaxLength(4);
  EXPECT_STREQ(box.GetText(), "a\u00e9");
  box.SetText("\U0001F600\U0001F600");
  EXPECT_STREQ(box.GetText(), "\U0001F600");
}

TEST_F(EditBoxTest, SetTextAndSetMaxLengthCutTheTextAndReportNothing) {
  Build("", -1);
  box.SetText(std::string(300, 'a').c_str());
  EXPECT_EQ(std::string(box.GetText()).size(), 256u);
  box.SetMaxLength(5);
  EXPECT_STREQ(box.GetText(), "aaaaa");
  script().Call([this] { box.SetText("new"); });
  Run();
  EXPECT_STREQ(box.GetText(), "new");
  EXPECT_EQ(dialog.Count(box, MAS::EV_ACTIVATE) + dialog.Count(box, MAS::EV_LOSTFOCUS), 0);
}

TEST_F(EditBoxTest, EnterReportsActivateOnceAndKeepsADialogWithoutExitOpen) {
  Build("name");
  script().Key(KEY_ENTER, KeyboardAscii(KEY_ENTER)).Wait(2);
  Run();
  EXPECT_EQ(dialog.Count(box, EV_ACTIVATE), 1);
  EXPECT_STREQ(box.GetText(), "name");
}

TEST_F(EditBoxTest, ClickingAnotherBoxMovesTheFocusAndReportsLostFocus) {
  Build("first");
  EditBox other;
  other.Setup(100, 200, 120, 20, 0, 0, "second");
  dialog.Add(other);
  script().Type("1").Click(110, 210).Type("2");
  Run();
  EXPECT_EQ(dialog.Count(box, EV_LOSTFOCUS), 1);
  EXPECT_EQ(dialog.Count(other, EV_LOSTFOCUS), 0);
  EXPECT_STREQ(box.GetText(), "first1");
  EXPECT_TRUE(other.HasFocus());
}

TEST_F(EditBoxTest, ClickingPutsTheCaretAtTheNearestCharacter) {
  Build("wwwwwwww");
  // Left of the text and on its first character's left half: the start.
  script().Click(101, 110).Type("A").Click(219, 110).Type("Z");
  Run();
  EXPECT_STREQ(box.GetText(), "AwwwwwwwwZ");
}

TEST_F(EditBoxTest, ExitBoxClosesAPoppedUpDialogOnEnter) {
  Build("");
  RecordingDialog popup;
  EditBox name;
  popup.Setup(200, 200, 200, 100);
  name.Setup(10, 10, 150, 20, 0, D_EXIT, "");
  popup.Add(name);
  bool returned = false;
  script().Call([&] {
    popup.Popup(&dialog);
    returned = true;
  });
  script().Type("frog").Key(KEY_ENTER, KeyboardAscii(KEY_ENTER));
  Run();
  EXPECT_TRUE(returned);
  EXPECT_STREQ(name.GetText(), "frog");
  EXPECT_STREQ(box.GetText(), "");
}

TEST_F(EditBoxTest, DisabledBoxIsGreyAndTakesNoInput) {
  Build("keep");
  box.Disable();
  script().Click(150, 110).Type("x").Key(KEY_BACKSPACE, KeyboardAscii(KEY_BACKSPACE));
  Run();
  EXPECT_STREQ(box.GetText(), "keep");
  EXPECT_FALSE(box.HasFocus());
  const MAS::Skin& s = MAS::TheSkin();
  EXPECT_EQ(ShownG(215, 110), s.face.g());
}

TEST_F(EditBoxTest, LongTextScrollsToKeepTheCaretInView) {
  Build("");
  box.Setup(100, 100, 60, 20, 0, 0, "");
  const MAS::Skin& s = MAS::TheSkin();
  // Spaces push the "W" far past the right edge unless the text scrolls.
  auto ink_right_half = [&] {
    int ink = 0;
    for (int x = 130; x < 157; ++x)
      for (int y = 103; y < 117; ++y) ink += ShownR(x, y) != s.field.r();
    return ink;
  };
  int after_typing = -1, after_home = -1;
  script().Type(std::string(40, ' ') + "W").Call([&] { after_typing = ink_right_half(); });
  script().Key(KEY_HOME).Call([&] { after_home = ink_right_half(); });
  Run();
  EXPECT_GT(after_typing, 10);
  EXPECT_EQ(after_home, 0);
}

struct Selecting {
  const char* name;
  const char* start;                       // with the caret at its end
  std::function<void(MAS::Script&)> keys;  // then "X" is typed
  const char* expected;
};

MAS::Script& Shifted(MAS::Script& s, int scancode, int times = 1) {
  for (int i = 0; i < times; ++i) s.Key(scancode, 0, KB_SHIFT_FLAG);
  return s;
}

// Typing replaces the selection; Backspace and Delete remove it; a caret key
// without Shift ends it at its own side.
TEST_F(EditBoxTest, ShiftAndCtrlASelectWhatTypingReplaces) {
  const char* plain = "hello world";
  const char* accented = "h\u00e9llo world";
  const Selecting cases[] = {
      {"ShiftLeft", plain, [](MAS::Script& s) { Shifted(s, KEY_LEFT, 3); }, "hello woX"},
      {"ShiftHome", plain, [](MAS::Script& s) { Shifted(s.Key(KEY_LEFT), KEY_HOME); }, "Xd"},
      {"ShiftEnd", plain, [](MAS::Script& s) { Shifted(s.Key(KEY_HOME).Key(KEY_RIGHT), KEY_END); }, "hX"},
      {"ShiftRightOverUtf8", accented, [](MAS::Script& s) { Shifted(s.Key(KEY_HOME), KEY_RIGHT, 2); }, "Xllo world"},
      {"CtrlA", plain, [](MAS::Script& s) { s.Ctrl('a'); }, "X"},
      {"Backspace", plain, [](MAS::Script& s) { Shifted(s, KEY_LEFT, 5).Key(KEY_BACKSPACE, 8); }, "hello X"},
      {"Delete", plain, [](MAS::Script& s) { Shifted(s.Key(KEY_HOME), KEY_RIGHT, 6).Key(KEY_DEL, 127); }, "Xworld"},
      {"LeftEndsAtTheStart", plain, [](MAS::Script& s) { Shifted(s, KEY_LEFT, 5).Key(KEY_LEFT); }, "hello Xworld"},
      {"RightEndsAtTheEnd", accented, [](MAS::Script& s) { Shifted(s.Key(KEY_HOME), KEY_RIGHT, 2).Key(KEY_RIGHT); },
       "h\u00e9Xllo world"},
      {"BackOverTheAnchor", plain, [](MAS::Script& s) { Shifted(Shifted(s.Key(KEY_LEFT), KEY_RIGHT), KEY_LEFT, 3); },
       "hello woXd"},
  };
  for (const Selecting& c : cases) {
    SCOPED_TRACE(c.name);
    Build(c.start);
    c.keys(script());
    script().Type("X");
    Run();
    EXPECT_STREQ(box.GetText(), c.expected);
  }
}

// The box is 120 wide at x 100 with its text from x 103; "ab cd" fits.
TEST_F(EditBoxTest, DraggingSelects) {
  Build("ab cd");
  const int a_left = 103, b_right = 103 + MAS::TheSkin().font.TextWidth("ab");
  script().Drag(a_left, 110, b_right, 110).Type("X");
  Run();
  EXPECT_STREQ(box.GetText(), "X cd");
}

// A double click selects the run under the pointer: a word (letters beyond
// ASCII included), the blanks, or the signs; clicks too far apart in time
// only place the caret.
TEST_F(EditBoxTest, DoubleClickSelectsAWord) {
  const MAS::Font& font = MAS::TheSkin().font;
  const std::string text = "/home/caf\u00e9  x.bmp";
  struct Case {
    const char* before;  // the text left of the clicked character
    int gap_ticks;
    const char* expected;
  } cases[] = {
      {"/home/ca", 5, "/home/X  x.bmp"},
      {"/home/caf\u00e9 ", 5, "/home/caf\u00e9X" "x.bmp"},
      {"/home/caf\u00e9  x", 5, "/home/caf\u00e9  xX" "bmp"},
      {"/home/ca", 25, "/home/caX" "f\u00e9  x.bmp"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    Build(text.c_str(), -1);
    box.Setup(100, 100, 200, 20, 0, 0, text.c_str());
    int x = 103 + font.TextWidth(c.before) + 1;
    script().Click(x, 110).Wait(c.gap_ticks).Click(x, 110).Type("X");
    Run();
    EXPECT_STREQ(box.GetText(), c.expected);
  }
}

// Ctrl+C and Ctrl+X put the selection on the driver's clipboard (nothing
// selected leaves it as it was); Ctrl+V replaces the selection with it.
TEST_F(EditBoxTest, CopyCutAndPasteGoThroughTheClipboard) {
  Build("one two");
  driver().SetClipboardText("earlier");
  std::vector<std::string> clipboard;
  auto note = [&] { clipboard.push_back(driver().ClipboardText()); };
  script().Ctrl('c').Call(note);
  Shifted(script(), KEY_LEFT, 3).Ctrl('c').Call(note);
  script().Key(KEY_HOME).Ctrl('v');
  Shifted(script(), KEY_RIGHT, 3).Ctrl('x').Call(note);
  script().Key(KEY_END).Ctrl('v');
  Run();
  // "two" pasted first leaves the caret before "one", which is cut next.
  EXPECT_EQ(clipboard, (std::vector<std::string>{"earlier", "two", "one"}));
  EXPECT_STREQ(box.GetText(), "two twoone");
  // Each paste and the cut changed the text; copying did not.
  EXPECT_EQ(dialog.Count(box, MAS::EV_CHANGE), 3);
}

struct Pasting {
  const char* clipboard;
  int max_length;
  const char* expected;  // pasted into "ab" with the caret at its end
};

// A paste is one line without control characters, cut to the limit as
// typing is: never in the middle of a character.
TEST_F(EditBoxTest, APasteIsOneLineCutToTheLimit) {
  const Pasting cases[] = {
      {"/tmp/caf\u00e9.bmp", -1, "ab/tmp/caf\u00e9.bmp"},
      {"first\nsecond", -1, "abfirst"},
      {"line\r\n", -1, "abline"},
      {"a\tb\x01" "c", -1, "ababc"},
      {"xyz\u20ac", 6, "abxyz"},
      {"x\u00e9\u00e9", 6, "abx\u00e9"},
      {"caf\xe9", -1, "abcaf\xe9"},
      {"", -1, "ab"},
  };
  for (const Pasting& c : cases) {
    SCOPED_TRACE(c.expected);
    Build("ab", c.max_length);
    driver().SetClipboardText(c.clipboard);
    script().Ctrl('v');
    Run();
    EXPECT_STREQ(box.GetText(), c.expected);
  }
}

// The selection shows in the skin's selection colours while the box has
// the focus.
TEST_F(EditBoxTest, TheSelectionIsDrawnWhileFocused) {
  Build("WWWW");
  EditBox other;
  other.Setup(100, 200, 120, 20, 0, 0, "");
  dialog.Add(other);
  const MAS::Skin& s = MAS::TheSkin();
  const int inside = 103 + s.font.TextWidth("WW");
  auto shows_selection = [&] {
    for (int y = 101; y < 119; ++y)
      if (ShownR(inside, y) == s.select.r() && ShownG(inside, y) == s.select.g() && ShownB(inside, y) == s.select.b())
        return true;
    return false;
  };
  bool before = true, selected = false, unfocused = true;
  script().Call([&] { before = shows_selection(); }).Ctrl('a').Call([&] { selected = shows_selection(); });
  script().Click(110, 210).Call([&] { unfocused = shows_selection(); });
  Run();
  EXPECT_FALSE(before);
  EXPECT_TRUE(selected);
  EXPECT_FALSE(unfocused);
}

TEST_F(EditBoxTest, CaretBlinksOnlyWhileFocused) {
  Build("");
  EditBox other;
  other.Setup(100, 200, 120, 20, 0, 0, "");
  dialog.Add(other);
  const MAS::Skin& s = MAS::TheSkin();
  // The caret of an empty box is the column just inside the padding.
  std::vector<bool> focused_caret, unfocused_caret;
  for (int i = 0; i < 120; ++i) script().Call([&] { focused_caret.push_back(ShownR(103, 110) == s.text.r()); });
  script().Click(110, 210);
  for (int i = 0; i < 120; ++i) script().Call([&] { unfocused_caret.push_back(ShownR(103, 110) == s.text.r()); });
  Run();
  EXPECT_NE(std::count(focused_caret.begin(), focused_caret.end(), true), 0);
  EXPECT_NE(std::count(focused_caret.begin(), focused_caret.end(), false), 0);
  EXPECT_EQ(std::count(unfocused_caret.begin(), unfocused_caret.end(), true), 0);
}

}  // namespace
