#include "commands/keys.h"

#include <allegro.h>

#include "canvas/view.h"
#include "commands/file_commands.h"
#include "commands/frame_steps.h"
#include "commands/history_commands.h"
#include "commands/main_window.h"
#include "commands/nudge.h"
#include "commands/paint_keys.h"
#include "commands/playback.h"
#include "commands/tween_commands.h"
#include "commands/view_commands.h"
#include "kit/edit_box.h"
#include "kit/list_box.h"
#include "kit/spin_box.h"

namespace {

bool withctrl(const MAS::Key& key, int scancode) { return key.scancode == scancode && (key.shifts & KB_CTRL_FLAG); }
bool withshift(const MAS::Key& key) { return (key.shifts & KB_SHIFT_FLAG) != 0; }
bool plain(const MAS::Key& key, int scancode) {
  return key.scancode == scancode && !(key.shifts & (KB_SHIFT_FLAG | KB_CTRL_FLAG | KB_ALT_FLAG));
}

bool withoutctrloralt(const MAS::Key& key) { return !(key.shifts & (KB_CTRL_FLAG | KB_ALT_FLAG)); }

bool typinginto(const MAS::Widget* w) {
  return dynamic_cast<const MAS::ListBox*>(w) || dynamic_cast<const MAS::EditBox*>(w) ||
         dynamic_cast<const MAS::SpinBox*>(w);
}

// A key standing for a button does what a click on it does, nothing while
// the button is disabled.
void press(MAS::Button& button) {
  if (!button.Disabled()) dlg->HandleEvent(button, MAS::EV_ACTIVATE, 0, 0);
}

// The arrows move the selected object while the canvas has the focus; a
// single picture has no place in the frame to move.
bool nudgekey(const MAS::Key& key) {
  if (paintmode || dlg->Focus() != &dlg->canvas || !withoutctrloralt(key)) return false;
  const int step = withshift(key) ? 10 : 1;
  switch (key.scancode) {
    case KEY_LEFT: nudge(-step, 0); return true;
    case KEY_RIGHT: nudge(step, 0); return true;
    case KEY_UP: nudge(0, -step); return true;
    case KEY_DOWN: nudge(0, step); return true;
  }
  return false;
}

// + and - as typed (Shift and = make a +) or on the keypad.
bool zoomkey(const MAS::Key& key) {
  if (!withoutctrloralt(key)) return false;
  if (key.character == '+' || key.scancode == KEY_PLUS_PAD) stepzoom(1);
  else if (key.character == '-' || key.scancode == KEY_MINUS_PAD) stepzoom(-1);
  else return false;
  return true;
}

// In single-bitmap mode Delete belongs to the Select tool alone.
bool objectkey(const MAS::Key& key) {
  if (!withoutctrloralt(key)) return false;
  if ((key.scancode == KEY_DEL || key.scancode == KEY_DEL_PAD) && !withshift(key) && !paintmode)
    press(dlg->delobjbutton);
  else if (key.scancode == KEY_F2 && withshift(key)) press(dlg->renframebutton);
  else if (key.scancode == KEY_F2) press(dlg->renobjbutton);
  else return false;
  return true;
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
  else return nudgekey(key) || zoomkey(key) || objectkey(key);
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
