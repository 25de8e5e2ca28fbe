#include "commands/paint_keys.h"

#include <allegro.h>

#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/paint_commands.h"
#include "commands/selection_commands.h"

namespace {

bool toolletter(int scancode) {
  switch (scancode) {
    case KEY_P: picktool(Tool::PEN); return true;
    case KEY_L: picktool(Tool::LINE); return true;
    case KEY_R: picktool(Tool::RECTANGLE); return true;
    case KEY_E: picktool(Tool::ELLIPSE); return true;
    case KEY_F: picktool(Tool::FILL); return true;
    case KEY_S: picktool(Tool::SELECT); return true;
  }
  return false;
}

bool clipboardkey(int scancode) {
  switch (scancode) {
    case KEY_C: copyselection(); return true;
    case KEY_X: cutselection(); return true;
    case KEY_V: pasteclipboard(); return true;
  }
  return false;
}

}  // namespace

bool paintkey(const MAS::Key& key) {
  if (!paintmode || (key.shifts & KB_ALT_FLAG)) return false;
  if (key.shifts & KB_CTRL_FLAG) return clipboardkey(key.scancode);
  if (toolletter(key.scancode)) return true;
  if (key.scancode == KEY_DEL && hasselection()) {
    deleteselection();
  } else if ((key.scancode == KEY_ENTER || key.scancode == KEY_ENTER_PAD) && hasfloatingpiece()) {
    putdownselection();
  } else if (key.scancode == KEY_ESC && hasselection()) {
    dropselection();
  } else {
    return false;
  }
  return true;
}
