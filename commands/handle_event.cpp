// Every reaction of the main window to its own controls, menus and keys, to
// its showing for the first time and to being closed; and the checkpoints
// that keep the undo history in step with whatever these changed.
#include <cstdio>
#include <string>

#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/choosers.h"
#include "commands/context_menus.h"
#include "commands/file_commands.h"
#include "commands/frame_steps.h"
#include "commands/history_commands.h"
#include "commands/keys.h"
#include "commands/main_window.h"
#include "commands/nudge.h"
#include "commands/object_commands.h"
#include "commands/operations.h"
#include "commands/paint_commands.h"
#include "commands/playback.h"
#include "commands/playback_speed.h"
#include "commands/recovery.h"
#include "commands/value_commands.h"
#include "commands/view_commands.h"
#include "document/document.h"
#include "document/session.h"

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
  else if (&w == &d.importbutton) importpicture();
  else if (&w == &d.exportbutton) exportpicture();
  else if (&w == &d.onionskinbox) d.canvas.Redraw();
  else if (&w == &d.visiblebox) setvisible(d.visiblebox.Selected());
  else if (&w == &d.flipbox) setflip(d.flipbox.Selected());
  else if (&w == &d.copyframebutton) copyframe();
  else if (&w == &d.pasteframebutton) pasteframe();
  else if (&w == &d.renframebutton) renameselectedframe();
  else if (&w == &d.crosshairbox) d.canvas.Redraw();
  else if (&w == &d.exrangebutton) armexportrange();
  else if (&w == &d.setstartbutton) setstart();
  else if (&w == &d.setfinishbutton) setfinish();
  else if (&w == &d.mergebutton) mergepaint();
  else if (&w == &d.clearbutton) clearpaint();
  else if (&w == &d.colorbutton) choosecolor();
  else if (&w == &d.penradio || &w == &d.lineradio || &w == &d.rectradio || &w == &d.ellipseradio ||
           &w == &d.fillradio || &w == &d.selectradio)
    toolchanged();
}

void menucommand(MyDialog& d, int id) {
  switch (id) {
    case CMD_EXPORT_BMP: exportstrip(); break;
    case CMD_EDIT_ANIMATION: setpaintmode(false); break;
    case CMD_EDIT_BITMAP: setpaintmode(true); break;
    case CMD_NEW: newdocument(); break;
    case CMD_EXIT: d.Close(); break;
    case CMD_LOAD: Load(); break;
    case CMD_SAVE: Save(); break;
    case CMD_ZOOM_1: setzoom(1); break;
    case CMD_ZOOM_2: setzoom(2); break;
    case CMD_ZOOM_4: setzoom(4); break;
    case CMD_ZOOM_8: setzoom(8); break;
    case CMD_UNDO: undo(); break;
    case CMD_REDO: redo(); break;
    case CMD_WINDOW_1: setwindowscale(1); break;
    case CMD_WINDOW_2: setwindowscale(2); break;
    case CMD_WINDOW_3: setwindowscale(3); break;
    case CMD_PLAY: toggleplayback(); break;
    case CMD_PLAYBACK_SPEED: chooseplaybackspeed(); break;
    case CMD_NEXT_FRAME: stepframe(1); break;
    case CMD_PREVIOUS_FRAME: stepframe(-1); break;
    case CMD_ZOOM_IN: setzoom(steppedzoom(zoom, 1)); break;
    case CMD_ZOOM_OUT: setzoom(steppedzoom(zoom, -1)); break;
  }
}

void change(MyDialog& d, MAS::Widget& w, int value) {
  if (&w == &d.bgredslider || &w == &d.bggreenslider || &w == &d.bgblueslider || &w == &d.transslider) {
    d.canvas.Redraw();
  } else if (&w == &d.x1spin || &w == &d.y1spin || &w == &d.x2spin || &w == &d.y2spin) {
    setcorner(w, static_cast<int>(static_cast<MAS::SpinBox&>(w).GetPosition()));
  } else if (&w == &d.framelist) {
    chooseframe(value);
  } else if (&w == &d.anglescroller) {
    setangle(value);
  } else if (&w == &d.stretchscroller) {
    setstretch(value + 1);
  } else if (&w == &d.objlist) {
    if (d.objlist.Size() == 0) return;
    // A picture of another size in single-bitmap mode takes a new paint
    // layer, and what was painted on the old one goes.
    Change change(std::string("select ") + d.objlist.GetItemText(selected()));
    fitpaintlayertoselection();
    fillobjvalues();
    showobjectname();
    redrawobjectview();
  }
}

// Whatever a control or a menu item does while the animation plays, it does
// to the frame on show, once playback has stopped; only Play itself starts
// and stops it. Hovering and the focus change nothing: the path box that
// loses it holds the path on show, as each frame shown puts it back.
bool stopsplayback(int msg) {
  if (msg >= CMD_EXPORT_BMP && msg <= CMD_LAST) return msg != CMD_PLAY;
  return msg == MAS::EV_ACTIVATE || msg == MAS::EV_CHANGE;
}

void handle(MyDialog& d, MAS::Widget& widget, int msg, int value) {
  if (msg >= CMD_EXPORT_BMP && msg <= CMD_LAST) {
    menucommand(d, msg);
    return;
  }
  switch (msg) {
    case MAS::EV_ACTIVATE:
      activate(d, widget);
      break;
    case MAS::EV_CHANGE:
      change(d, widget, value);
      break;
    case MAS::EV_LOSTFOCUS:
      // With no object left there is no path to take the text.
      if (&widget == &d.pathbox && tiles > 0) setpath(d.pathbox.GetText());
      break;
    case MAS::EV_GOTMOUSE:
      if (&widget == &d.clearscreen) d.menubar.Deselect();
      break;
    case MAS::EV_CONTEXTMENU:
      opencontextmenu(d, widget);
      break;
  }
}

}  // namespace

void MyDialog::MsgStart() {
  MAS::Dialog::MsgStart();
  // A recovered animation takes the place of a file named to open.
  const bool restored = offerrecovery();
  if (openatstart.empty()) return;
  if (!restored) openspritefile(openatstart.c_str());
  openatstart.clear();
}

void MyDialog::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Dialog::HandleEvent(widget, msg, value, extra);
  if (session.history.restoring()) return;
  if (stopsplayback(msg)) stopplayback();
  handle(*this, widget, msg, value);
  session.history.checkpoint();
}

void MyDialog::MsgTick() {
  MAS::Dialog::MsgTick();
  playbacktick();
  // A burst of arrow presses is one step while it goes on, though no
  // button is down; a press ends it.
  if (GetMouse().b) {
    endnudging();
    session.history.checkpoint();
  } else if (!nudging()) {
    session.history.close();
  }
  autosave();
}

bool MyDialog::MsgKey(MAS::Key key) {
  if (MAS::Dialog::MsgKey(key)) return true;
  const bool used = editorkey(key);
  session.history.checkpoint();
  return used;
}

bool MyDialog::MsgShortcut(MAS::Key key) {
  if (MAS::Dialog::MsgShortcut(key)) return true;
  return framekey(key);
}

bool MyDialog::MsgClose() { return MAS::Dialog::MsgClose() && savechangesfirst(); }

