#include "commands/keys.h"

#include <allegro.h>

#include "app/main_window.h"
#include "commands/file_commands.h"
#include "commands/frame_steps.h"
#include "commands/history_commands.h"
#include "commands/paint_keys.h"
#include "commands/playback.h"
#include "commands/tween_commands.h"
#include "kit/edit_box.h"
#include "kit/list_box.h"
#include "kit/spin_box.h"

namespace {

bool withctrl(const MAS::Key& key, int scancode) { return key.scancode == scancode && (key.shifts & KB_CTRL_FLAG); }
bool withshift(const MAS::Key& key) { return (key.shifts & KB_SHIFT_FLAG) != 0; }
bool plain(const MAS::Key& key, int scancode) {
  return key.scancode == scancode && !(key.shifts & (KB_SHIFT_FLAG | KB_CTRL_FLAG | KB_ALT_FLAG));
}

bool typinginto(const MAS::Widget* w) {
  return dynamic_cast<const MAS::ListBox*>(w) || dynamic_cast<const MAS::EditBox*>(w) ||
         dynamic_cast<const MAS::SpinBox*>(w);
}

}  // namespace

bool editorkey(const MAS::Key& key) {
  if (playbackkey(key)) return true;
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

bool framekey(const MAS::Key& key) {
  if (typinginto(dlg->Focus())) return false;
  if (plain(key, KEY_PGDN)) stepframe(1);
  else if (plain(key, KEY_PGUP)) stepframe(-1);
  else if (plain(key, KEY_HOME)) gotostart();
  else if (plain(key, KEY_END)) gotofinish();
  else return false;
  return true;
}
