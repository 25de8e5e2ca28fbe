/*
 * Offers a key in single-bitmap mode first to the tool letters and then to the Select tool, and
 * answers whether either used it.
 */
#include "commands/paint_keys.h"

#include <allegro.h>

#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/paint_commands.h"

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

}  // namespace

bool paintkey(const MAS::Key& key) {
  if (!paintmode || (key.shifts & KB_ALT_FLAG)) return false;
  // With Ctrl held the letters are passed over, so that Ctrl+S does not choose the Select tool
  // here.
  if (!(key.shifts & KB_CTRL_FLAG) && toolletter(key.scancode)) return true;
  if (!dlg->canvas.selecttool().key(dlg->canvas, key)) return false;
  // A paste chooses the Select tool.
  showtool();
  return true;
}
