#include "kit/edit_box.h"

#include <gtest/gtest.h>

#include <algorithm>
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
  script().Type("ab C").Key(0, 1).Key(0, U'\u00e9').Key(0, 127).Key(0, 0x85).Key(0, U'\u20ac').Key(0, 0x1F600).Type("9");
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
