// Every reaction of the main window to its own controls and menus, and to
// its showing for the first time.
#include <cstdio>

#include "app/main_window.h"
#include "commands/choosers.h"
#include "commands/file_commands.h"
#include "commands/object_commands.h"
#include "commands/paint_commands.h"
#include "commands/view_commands.h"
#include "document/document.h"
#include "document/operations.h"

namespace {

void redrawobjectview() {
  dlg->objvalues.Redraw();
  dlg->canvas.Redraw();
}

void activate(MyDialog& d, MAS::Widget& w) {
  if (&w == &d.newobjbutton) newobject();
  else if (&w == &d.upbutton) moveobjectup();
  else if (&w == &d.downbutton) moveobjectdown();
  else if (&w == &d.delobjbutton) deleteobject();
  else if (&w == &d.renobjbutton) renameobject();
  else if (&w == &d.browsebutton) browse();
  else if (&w == &d.importbutton) {
    tile[selected()]->loadBitmap();
    d.canvas.Redraw();
  } else if (&w == &d.exportbutton) tile[selected()]->saveBitmap();
  else if (&w == &d.onionskinbox) d.canvas.Redraw();
  else if (&w == &d.visiblebox) {
    tile[selected()]->visible[frame] = d.visiblebox.Selected() ? 1 : 0;
    d.canvas.Redraw();
  } else if (&w == &d.flipbox) {
    tile[selected()]->flip[frame] = d.flipbox.Selected() ? 1 : 0;
    d.canvas.Redraw();
  } else if (&w == &d.copyframebutton) copyframe();
  else if (&w == &d.pasteframebutton) pasteframe();
  else if (&w == &d.renframebutton) renameselectedframe();
  else if (&w == &d.crosshairbox) d.canvas.Redraw();
  else if (&w == &d.exrangebutton) armexportrange();
  else if (&w == &d.setstartbutton) setstart();
  else if (&w == &d.setfinishbutton) setfinish();
  else if (&w == &d.mergebutton) mergepaint();
  else if (&w == &d.clearbutton) clearpaint();
  else if (&w == &d.colorbutton) choosecolor();
}

void menucommand(MyDialog& d, int id) {
  switch (id) {
    case CMD_EXPORT_BMP: exportstrip(); break;
    case CMD_EDIT_ANIMATION: setpaintmode(false); break;
    case CMD_EDIT_BITMAP: setpaintmode(true); break;
    case CMD_NEW: clearall(); break;
    case CMD_EXIT: d.Close(); break;
    case CMD_LOAD: Load(); break;
    case CMD_SAVE: Save(); break;
    case CMD_ZOOM_1: setzoom(1); break;
    case CMD_ZOOM_2: setzoom(2); break;
    case CMD_ZOOM_4: setzoom(4); break;
    case CMD_ZOOM_8: setzoom(8); break;
  }
}

// The export rectangle's corner that a spin box sets, or null.
int* cornerof(MyDialog& d, MAS::Widget& w) {
  if (&w == &d.x1spin) return &exrange.x1;
  if (&w == &d.y1spin) return &exrange.y1;
  if (&w == &d.x2spin) return &exrange.x2;
  if (&w == &d.y2spin) return &exrange.y2;
  return nullptr;
}

void change(MyDialog& d, MAS::Widget& w, int value) {
  if (&w == &d.bgredslider || &w == &d.bggreenslider || &w == &d.bgblueslider || &w == &d.transslider) {
    d.canvas.Redraw();
  } else if (int* corner = cornerof(d, w)) {
    *corner = static_cast<int>(static_cast<MAS::SpinBox&>(w).GetPosition());
    d.canvas.Redraw();
  } else if (&w == &d.framelist) {
    if (tiles == 0) return;
    frame = static_cast<uint8_t>(value);
    fillobjvalues();
    char text[32];
    std::snprintf(text, sizeof text, "Frame: %i", frame);
    d.labels[8].SetText(text);
    showobjectname();
    redrawobjectview();
  } else if (&w == &d.anglescroller) {
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    d.labels[2].SetText(text);
    d.objvalues.Redraw();
    tile[selected()]->angle[frame] = static_cast<uint8_t>(value);
    d.canvas.Redraw();
  } else if (&w == &d.stretchscroller) {
    char text[16];
    std::snprintf(text, sizeof text, "%i%c", value + 1, '%');
    d.labels[3].SetText(text);
    d.objvalues.Redraw();
    tile[selected()]->stretch[frame] = static_cast<uint8_t>(value + 1);
    d.canvas.Redraw();
  } else if (&w == &d.objlist) {
    if (d.objlist.Size() == 0) return;
    fillobjvalues();
    showobjectname();
    redrawobjectview();
  }
}

}  // namespace

void MyDialog::MsgStart() {
  MAS::Dialog::MsgStart();
  if (openatstart.empty()) return;
  openspritefile(openatstart.c_str());
  openatstart.clear();
}

void MyDialog::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Dialog::HandleEvent(widget, msg, value, extra);
  if (msg >= CMD_EXPORT_BMP && msg <= CMD_ZOOM_8) {
    menucommand(*this, msg);
    return;
  }
  switch (msg) {
    case MAS::EV_ACTIVATE:
      activate(*this, widget);
      break;
    case MAS::EV_CHANGE:
      change(*this, widget, value);
      break;
    case MAS::EV_LOSTFOCUS:
      // With no object left there is no path to take the text.
      if (&widget == &pathbox && tiles > 0) std::snprintf(tile[selected()]->path, kPathSize, "%s", pathbox.GetText());
      break;
    case MAS::EV_GOTMOUSE:
      if (&widget == &clearscreen) menubar.Deselect();
      break;
  }
}
