// Runs the whole editor on the headless driver: the kit is installed from a
// throwaway 640 x 480 configuration, the main window built as main() builds
// it, and the test scripts the mouse and keys.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/main_window.h"
#include "kit/headless.h"

class EditorSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MAS::Script& script() { return driver_.script(); }
  MAS::HeadlessDriver& driver() { return driver_; }

  // Runs the main window's loop over the script written so far, then ends
  // it through the window's close button.
  void Run();
  // The window's close button, giving up the document's changes when the
  // editor asks about them.
  MAS::Script& CloseDiscarding();

  // Script steps on the main window's controls.
  MAS::Script& ClickOn(const MAS::Widget& w);
  // NEW OBJECT, typing the name and pressing Enter.
  MAS::Script& NewObject(const std::string& name);
  // Picks a menu item by its title's and item's positions.
  MAS::Script& PickMenu(int title, int item);
  // Right-clicks row `row` of the frame list or the object list, which opens
  // the list's menu at the pointer; then clicks the menu's entry `entry`.
  MAS::Script& OpenContextMenu(const MAS::ListBox& list, int row);
  MAS::Script& ContextMenu(const MAS::ListBox& list, int row, int entry);
  // Clicks the control of the Tween window captioned `caption` ("Ease in",
  // "OK"); the window opens centred on the screen.
  MAS::Script& ClickInTweenWindow(const std::string& caption);
  // Checks the title and the three lines of the message box on top, then
  // closes it with Enter.
  MAS::Script& ExpectMessage(const std::string& title, const std::vector<std::string>& lines);

  // The screen height the configuration asks for; a fixture may change it
  // before SetUp.
  int screen_w_ = 640;
  int screen_h_ = 480;
  // More of the configuration file, after the [kit] section ("[cutout]\n...").
  std::string extra_config_;
  // $XDG_STATE_HOME for the session: its recovery files go there.
  std::string state_dir_;

 private:
  MAS::HeadlessDriver driver_;
  std::string config_path_;
  // Changes the editor made outside any Change, counted from Run() on.
  bool checks_unrecorded_ = false;
  int unrecorded_at_start_ = 0;
};

// A session whose working folder is a fresh one of its own, so that whatever
// it saves, browses or loads stays there.
class EditorSessionInFolder : public EditorSession {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The working folder, as the file chooser shows it.
  std::string dir_;

 private:
  std::string old_dir_;
};

// The window that runs on top: a popup while one is up.
MAS::Dialog* TopDialog();

// Creates objects directly, as the New object window would, and enables
// the controls as the NEW OBJECT command leaves them.
void MakeObjects(const std::vector<std::string>& names);

// Helpers for reading the document.
std::string ObjectName(int index);
std::string FrameName(int index);
