#include "commands/keys.h"

#include <allegro.h>

#include "app/main_window.h"
#include "commands/file_commands.h"
#include "commands/history_commands.h"
#include "commands/paint_keys.h"
#include "commands/tween_commands.h"

namespace {

bool withctrl(const MAS::Key& key, int scancode) { return key.scancode == scancode && (key.shifts & KB_CTRL_FLAG); }
bool withshift(const MAS::Key& key) { return (key.shifts & KB_SHIFT_FLAG) != 0; }

}  // namespace

bool editorkey(const MAS::Key& key) {
  if (paintkey(key)) return true;
  if (withctrl(key, KEY_Z) && !withshift(key)) undo();
  else if (withctrl(key, KEY_Z) || withctrl(key, KEY_Y)) redo();
  else if (withctrl(key, KEY_S)) savetocurrentfile();
  else if (withctrl(key, KEY_O)) Load();
  else if (withctrl(key, KEY_N)) newdocument();
  else if (withctrl(key, KEY_E)) exportstrip();
  else if (withctrl(key, KEY_Q)) dlg->Close();
  else if (withctrl(key, KEY_T)) tweenobjects(false, EASE_LINEAR);
  else return false;
  return true;
}
