/*
 * Builds the small window that asks for a name and, on OK or Enter, hands the typed text to the
 * confirm of the derived window in use. Each confirm opens a Change that names the step and then
 * calls the operation that alters the document. MsgClose lowers popupped, which the commands raise
 * before they open a window.
 */
#include "commands/name_windows.h"

#include <string>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/history.h"
#include "document/popup_state.h"
#include "kit/install.h"

NameWindow::NameWindow(const char* title) {
  SetTitle(title);
  namelabel.Setup(5, 35, 30, 20, 0, 0, "Name:");
  namebox.Setup(45, 30, 150, 25, 0, D_EXIT, "", kMaxNameLength);
  okbutton.Setup(45, 70, 100, 20, 0, D_EXIT, "OK");
  Add(namebox);
  Add(namelabel);
  Add(okbutton);
  ClearFlag(MAS::W_RESIZABLE);
}

bool NameWindow::MsgClose() {
  MAS::Window::MsgClose();
  popupped = false;
  return true;
}

void NameWindow::UpdateSize() {
  MAS::Window::UpdateSize();
  SetMinSize(210, 125);
  // The box ends 35 short of the right edge: at the minimum width of 210, 45 + (210 - 80) = 175.
  namebox.Shape(45, 30, w() - 80, 25);
}

void NameWindow::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Window::HandleEvent(widget, msg, value, extra);
  if (msg == MAS::EV_ACTIVATE && (&widget == &okbutton || &widget == &namebox)) confirm(namebox.GetText());
}

void AddWindow::confirm(const char* name) {
  Change change(std::string("new object ") + name);
  newobj(name);
}

void RenameWindow::confirm(const char* name) {
  // The step is named before renameobj runs, so it carries the old name.
  Change change("rename " + selectedname());
  renameobj(name);
}

void RenameFrameWindow::confirm(const char* name) {
  Change change("rename frame " + std::to_string(dlg->framelist.Selection()));
  renameframe(name);
}

void placenamewindow(NameWindow& window) {
  window.Place(MAS::ScreenWidth() / 2 - 100, MAS::ScreenHeight() / 2 - 100);
  window.SetClientSize(200, 100);
}
