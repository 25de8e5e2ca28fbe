#include "commands/history_commands.h"

#include <string>

#include "commands/main_window.h"
#include "document/session.h"
#include "kit/font.h"
#include "kit/install.h"
#include "kit/skin.h"

void undo() { session.history.undo(); }

void redo() { session.history.redo(); }

void showhistory() {
  if (!dlg) return;
  // A step named after a long name is cut short, so that the File menu
  // stays narrow enough to read beside the canvas.
  const MAS::Font& font = MAS::TheSkin().font;
  const int room = MAS::ScreenWidth() / 2;
  const std::string undoname =
      session.history.canundo() ? MAS::ElidedText(font, "Undo " + session.history.undoname(), room) : "Undo";
  const std::string redoname =
      session.history.canredo() ? MAS::ElidedText(font, "Redo " + session.history.redoname(), room) : "Redo";
  dlg->filemenu.SetItemText(FILE_UNDO, undoname.c_str());
  dlg->filemenu.SetItemText(FILE_REDO, redoname.c_str());
  dlg->filemenu.EnableItem(FILE_UNDO, session.history.canundo());
  dlg->filemenu.EnableItem(FILE_REDO, session.history.canredo());
}
