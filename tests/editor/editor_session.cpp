/*
 * Starts the editor on a headless driver, lets a test write mouse and key steps, and plays them
 * when Run enters the main window's loop. The helpers only append to the script, measuring
 * positions as they are called, while checks passed to Call run later, between the steps. Run also
 * begins a fresh history and a count of unrecorded changes, which TearDown compares at the end.
 */
#include "editor_session.h"

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/lifetime.h"
#include "canvas/input_state.h"
#include "canvas/view.h"
#include "commands/operations.h"
#include "commands/tween_window.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "document/popup_state.h"
#include "document/session.h"
#include "kit/install.h"
#include "kit/loop.h"
#include "kit/message_box.h"

void EditorSession::SetUp() {
  // Recovery files of the session's own, never the user's.
  char state[] = "/tmp/editor-state-XXXXXX";
  // mkdtemp writes the name it made into the array itself.
  ASSERT_NE(mkdtemp(state), nullptr);
  state_dir_ = state;
  // Set before starteditor, so that the editor finds the throwaway folder from its start.
  setenv("XDG_STATE_HOME", state, 1);
  char path[] = "/tmp/editor-test-XXXXXX.cfg";
  // The 4 is the length of ".cfg", which mkstemps leaves in place behind the random letters.
  int fd = mkstemps(path, 4);
  close(fd);
  config_path_ = path;
  std::ofstream(config_path_) << "[kit]\nscreen_width = " << screen_w_ << "\nscreen_height = " << screen_h_
                              << "\ncolor_depth = 32\nfullscreen = 0\nskin = " CUTOUT_SOURCE_DIR "/skins/default\n"
                              << extra_config_;
  // The driver has to be chosen before the kit is installed, and the kit installed before the
  // editor starts; TearDown undoes these in reverse.
  MAS::UseDriver(&driver_);
  MAS::Error e = MAS::InstallMASkinG(config_path_.c_str());
  ASSERT_FALSE(e) << e.GetDescription();
  starteditor();
}

void EditorSession::TearDown() {
  // Set by Run, so a test that did not call it has no starting count to compare with.
  if (checks_unrecorded_) {
    EXPECT_EQ(session.history.unrecorded(), unrecorded_at_start_)
        << "the document changed outside any Change: a command forgot to open one";
  }
  stopeditor();
  MAS::ExitMASkinG();
  MAS::UseDriver(nullptr);
  std::remove(config_path_.c_str());
  std::filesystem::remove_all(state_dir_);
}

void EditorSession::Run() {
  // What the test built directly is the document the session starts from,
  // and what its scripted calls change directly is a step of their own: a
  // change the editor itself makes outside any Change is what must not be.
  session.history.reset();
  unrecorded_at_start_ = session.history.unrecorded();
  checks_unrecorded_ = true;
  // Wraps each scripted call in a Change of its own, so its direct edits are not counted as
  // unrecorded.
  driver_.WrapCalls([](const std::function<void()>& call) {
    Change change("scripted change");
    call();
  });
  // Appends the closing steps behind the test's own; without them Execute would have nothing to
  // end its loop.
  CloseDiscarding();
  dlg->Execute();
}

MAS::Script& EditorSession::CloseDiscarding() {
  script().CloseWindow();
  // A modified document asks before the window closes: give it up.
  return script().Call([] {
    // Does nothing unless the question is on top, so an unmodified document closes just as well.
    if (auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog()); box && box->GetTitle() == std::string("Save changes"))
      box->HandleEvent(box->button2, MAS::EV_ACTIVATE);
  });
}

MAS::Script& EditorSession::ClickOn(const MAS::Widget& w) {
  return script().Click(w.x() + w.w() / 2, w.y() + w.h() / 2);
}

MAS::Script& EditorSession::NewObject(const std::string& name) {
  ClickOn(dlg->newobjbutton);
  return script().Wait(1).Type(name).Key(KEY_ENTER, '\r').Wait(1);
}

MAS::Script& EditorSession::PickMenu(int title, int item) {
  // The kit lays out the bar's titles and the dropdowns' rows; ask the menus
  // where they are instead of guessing pixels.
  MAS::Point t = dlg->menubar.TitleCentre(title);
  MAS::Point p = dlg->menubar.ItemCentre(title, item);
  return script().Click(t.x, t.y).Wait(1).Click(p.x, p.y).Wait(1);
}

MAS::Script& EditorSession::OpenContextMenu(const MAS::ListBox& list, int row) {
  const MAS::Point p = list.RowCentre(row);
  return script().Click(p.x, p.y, 2).Wait(1);
}

MAS::Script& EditorSession::ContextMenu(const MAS::ListBox& list, int row, int entry) {
  // Picks the menu by the list's address; any list other than the frame list is taken for the
  // object list.
  const MAS::Menu& menu = &list == &dlg->framelist ? dlg->framelistmenu : dlg->objlistmenu;
  const MAS::Point p = list.RowCentre(row);
  // The menu opens at the clicked point, so the entry's position can be worked out before it is
  // up.
  const MAS::Point item = menu.PopupItemCentre(p.x, p.y, entry);
  return OpenContextMenu(list, row).Click(item.x, item.y).Wait(1);
}

MAS::Script& EditorSession::ClickInTweenWindow(const std::string& caption) {
  TweenWindow window;  // laid out as the one that pops up
  const int left = (MAS::ScreenWidth() - window.w()) / 2 + window.ClientLeft();
  const int top = (MAS::ScreenHeight() - window.h()) / 2 + window.ClientTop();
  for (const MAS::Widget* c : window.Children())
    if (caption == c->GetText()) return script().Click(left + c->x() + c->w() / 2, top + c->y() + c->h() / 2).Wait(1);
  // A wrong caption fails the test here, and the script is still returned so that the caller's
  // chain goes on.
  ADD_FAILURE() << "the Tween window has no " << caption;
  return script();
}

MAS::Script& EditorSession::ExpectMessage(const std::string& title, const std::vector<std::string>& lines) {
  // Captures by value, because the arguments may be gone by the time Run plays this call.
  script().Call([=] {
    auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(box->GetTitle(), title);
    EXPECT_EQ((std::vector<std::string>{box->line1.GetText(), box->line2.GetText(), box->line3.GetText()}), lines);
    EXPECT_TRUE(popupped);
  });
  return script().Key(KEY_ENTER, '\r').Wait(1);
}

void EditorSessionInFolder::SetUp() {
  char dir[] = "/tmp/editor-folder-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  old_dir_ = std::filesystem::current_path();
  // Done before the editor starts, so it works in the new folder from the beginning.
  std::filesystem::current_path(dir);
  // Read back from the system, since the real path can differ from the one given if a link is on
  // the way.
  dir_ = std::filesystem::current_path();
  EditorSession::SetUp();
}

void EditorSessionInFolder::TearDown() {
  // The editor stops first, then the process leaves the folder, and only then is it deleted.
  EditorSession::TearDown();
  std::filesystem::current_path(old_dir_);
  std::filesystem::remove_all(dir_);
}

void MakeObjects(const std::vector<std::string>& names) {
  for (const std::string& name : names) newobj(name.c_str());
  enableobjcontrols(true);
  updatecountcontrols();
}

// Needs a running dialog, as back() on an empty stack is undefined; call it from a scripted step.
MAS::Dialog* TopDialog() { return MAS::Loop::Stack().back(); }

std::string ObjectName(int index) { return dlg->objlist.GetItemText(index); }
std::string FrameName(int index) { return dlg->framelist.GetItemText(index); }
