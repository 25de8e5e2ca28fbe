#include "commands/history_commands.h"

#include <string>

#include "commands/main_window.h"
#include "document/session.h"

void undo() { session.history.undo(); }

void redo() { session.history.redo(); }

void showhistory() {
  if (!dlg) return;
  const std::string undoname = session.history.canundo() ? "Undo " + session.history.undoname() : "Undo";
  const std::string redoname = session.history.canredo() ? "Redo " + session.history.redoname() : "Redo";
  dlg->filemenu.SetItemText(FILE_UNDO, undoname.c_str());
  dlg->filemenu.SetItemText(FILE_REDO, redoname.c_str());
  dlg->filemenu.EnableItem(FILE_UNDO, session.history.canundo());
  dlg->filemenu.EnableItem(FILE_REDO, session.history.canredo());
}
