// View > Window size: 1x, 2x and 3x magnify the whole window at once, the
// check mark follows, and the choice is in allegro.cfg straight away. The
// size of the window is no part of the document: nothing to undo.
#include <allegro.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/main_window.h"
#include "editor_session.h"
#include "kit/install.h"

namespace {

class WindowSize : public EditorSession {
 protected:
  // From the keyboard: Alt+V opens View, whose third item opens the submenu
  // with its first item highlighted.
  MAS::Script& PickWindowSize(int factor) {
    script().Key(KEY_V, 0, KB_ALT_FLAG).Key(KEY_DOWN).Key(KEY_DOWN).Key(KEY_RIGHT);
    for (int i = 1; i < factor; ++i) script().Key(KEY_DOWN);
    return script().Key(KEY_ENTER);
  }

  static std::vector<bool> Checks() {
    std::vector<bool> checks;
    for (int i = 0; i < dlg->windowsizemenu.Size(); ++i) checks.push_back(dlg->windowsizemenu.Checked(i));
    return checks;
  }

  static std::string SettingsFile() {
    std::ifstream file(MAS::SettingsPath());
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
};

TEST_F(WindowSize, EachItemMagnifiesAtOnceAndKeepsTheChoice) {
  // "auto" with no desktop to fit (the headless driver) is 1x.
  EXPECT_EQ(Checks(), (std::vector<bool>{true, false, false}));
  for (int factor : {2, 3, 1}) {
    PickWindowSize(factor).Call([factor] {
      SCOPED_TRACE(testing::Message() << factor << "x");
      EXPECT_EQ(MAS::WindowScale(), factor);
      std::vector<bool> expected(3, false);
      expected[factor - 1] = true;
      EXPECT_EQ(Checks(), expected);
      EXPECT_NE(SettingsFile().find("scale = " + std::to_string(factor) + "\n"), std::string::npos);
      EXPECT_FALSE(dlg->filemenu.ItemEnabled(FILE_UNDO));
      EXPECT_FALSE(dlg->menubar.Selected());
    });
  }
  Run();
}

TEST_F(WindowSize, AFactorWhoseWindowRunsOffTheScreenIsRefusedAndNotKept) {
  // Room for the 640 x 480 screen twice over with a window's frame, not
  // three times.
  driver().SetDesktopSize(1400, 1100);
  PickWindowSize(2).Call([] { EXPECT_EQ(MAS::WindowScale(), 2); });
  PickWindowSize(3);
  ExpectMessage("Window size", {"A window 3 times as large does not fit the screen.", "The window stays as it is.", ""});
  script().Call([] {
    EXPECT_EQ(MAS::WindowScale(), 2);
    EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
    EXPECT_NE(SettingsFile().find("scale = 2\n"), std::string::npos);
    EXPECT_FALSE(dlg->menubar.Selected());
  });
  Run();
}

// A factor chosen on a larger screen and kept in allegro.cfg, on a screen
// with room for 2x (as above) but not for 3x.
class WindowSizeKeptFromALargerScreen : public WindowSize {
 protected:
  void SetUp() override {
    extra_config_ = "scale = 3\n";
    driver().SetDesktopSize(1400, 1100);
    WindowSize::SetUp();
  }
};

TEST_F(WindowSizeKeptFromALargerScreen, StartsAsLargeAsFitsAndKeepsTheChoice) {
  EXPECT_EQ(MAS::WindowScale(), 2);
  EXPECT_EQ(Checks(), (std::vector<bool>{false, true, false}));
  Run();
  EXPECT_NE(SettingsFile().find("scale = 3\n"), std::string::npos) << SettingsFile();
}

}  // namespace
