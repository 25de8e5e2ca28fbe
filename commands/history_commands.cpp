#include "commands/history_commands.h"

#include <allegro.h>

#include <string>

#include "commands/main_window.h"
#include "document/document.h"
#include "document/history.h"
#include "kit/install.h"

void undo() { history.undo(); }

void redo() { history.redo(); }

void showhistory() {
  if (!dlg) return;
  const std::string undoname = history.canundo() ? "Undo " + history.undoname() : "Undo";
  const std::string redoname = history.canredo() ? "Redo " + history.redoname() : "Redo";
  dlg->filemenu.SetItemText(FILE_UNDO, undoname.c_str());
  dlg->filemenu.SetItemText(FILE_REDO, redoname.c_str());
  dlg->filemenu.EnableItem(FILE_UNDO, history.canundo());
  dlg->filemenu.EnableItem(FILE_REDO, history.canredo());
  std::string title = "Cutout - ";
  title += documentpath.empty() ? "untitled" : get_filename(documentpath.c_str());
  if (history.modified()) title += " *";
  MAS::SetWindowTitle(title.c_str());
}
