#include "commands/main_window.h"

#include <cstdio>
#include <exception>
#include <string>

#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/choosers.h"
#include "commands/clips_window.h"
#include "commands/context_menus.h"
#include "commands/export_sheet_window.h"
#include "commands/file_commands.h"
#include "commands/frame_steps.h"
#include "commands/history_commands.h"
#include "commands/joint_view.h"
#include "commands/keys.h"
#include "commands/burst.h"
#include "commands/object_commands.h"
#include "commands/operations.h"
#include "commands/paint_commands.h"
#include "commands/playback.h"
#include "commands/playback_speed.h"
#include "commands/recovery.h"
#include "commands/value_commands.h"
#include "commands/view_commands.h"
#include "document/document.h"
#include "document/selection.h"
#include "document/popup_state.h"
#include "document/session.h"
#include "kit/error_report.h"
#include "kit/install.h"
#include "sprite/tile.h"

MyDialog* dlg = nullptr;

namespace {

// The box for an exception that ended a handler (the document stays as the
// handler left it) is one of the program's popups: the canvas leaves the
// mouse alone while it is up.
void showerror(const std::exception& error) {
  struct Popup {
    bool was = popupped;
    Popup() { popupped = true; }
    ~Popup() { popupped = was; }
  } popup;
  MAS::ShowErrorBox(error);
}

}  // namespace

MyDialog::MyDialog() {
  const int H = MAS::ScreenHeight();

  objlist.Setup(0, 50, 100, 330);
  newobjbutton.Setup(5, 390, 90, 25, 0, 0, "NEW OBJECT");
  upbutton.Setup(105, 200, 20, 20, 0, 0, "^");
  downbutton.Setup(105, 230, 20, 20, 0, 0, "V");
  renobjbutton.Setup(5, H - 30, 90, 25, 0, 0, "RENAME OBJ.");
  delobjbutton.Setup(5, H - 60, 90, 25, 0, 0, "DELETE OBJ.");
  canvas.Setup(130, 50, 400, 300);
  canvasring.Surround(canvas);
  objvalues.Setup(130, 355, 400, 115, 0, 0, "Object values");
  objpanel.Setup(129, 405, 310, 66);
  objpanel.SetBitmap("PANEL_GROOVE");
  anglescroller.Setup(195, 433, 200, 10, 0, 0, 256, 1, 0);
  stretchscroller.Setup(195, 451, 200, 10, 0, 0, 200, 1, 100);
  importbutton.Setup(442, 425, 80, 20, 0, 0, "IMPORT PIC");
  browsebutton.Setup(442, 405, 80, 20, 0, 0, "BROWSE");
  // Room for every path an object can hold, so that a long path chosen
  // with BROWSE survives the box losing the focus.
  pathbox.Setup(195, 375, 325, 25, 0, 0, "", kPathSize - 1);
  bgbox.Setup(535, 355, 100, 115, 0, 0, "BG color");
  bgredslider.Setup(555, 373, 10, 90, 0, 0, 0, 255, 0);
  bggreenslider.Setup(580, 373, 10, 90, 0, 0, 0, 255, 0);
  bgblueslider.Setup(605, 373, 10, 90, 0, 0, 0, 255, 0);
  framelist.Setup(535, 50, 100, 115);
  viewpanel.Setup(534, 267, 102, 85);
  viewpanel.SetBitmap("PANEL_GROOVE");
  onionskinbox.Setup(540, 303, 75, 15, 0, 0, "Onionskin");
  transslider.Setup(540, 318, 90, 10, 0, 0, 0, 255, 0);
  visiblebox.Setup(375, 412, 55, 15, 0, 0, "Visible");
  flipbox.Setup(325, 412, 40, 15, 0, 0, "Flip");
  renframebutton.Setup(535, 208, 100, 19, 0, 0, "RENAME FRAME");
  copyframebutton.Setup(535, 227, 100, 19, 0, 0, "COPY FRAME");
  pasteframebutton.Setup(535, 246, 100, 19, 0, 0, "PASTE FRAME");
  menubar.Setup(0, 0, 0, 0);
  crosshairbox.Setup(540, 275, 70, 15, 0, 0, "Crosshair");
  exrangepanel.Setup(129, 3, 508, 44);
  exrangepanel.SetBitmap("PANEL_GROOVE");
  exrangebutton.Setup(135, 14, 130, 20, 0, 0, "SET EXPORT RANGE");
  x1spin.Setup(295, 22, 65, 20, 0, 0, -999999, 999999, 0, 1);
  y1spin.Setup(385, 22, 65, 20, 0, 0, -999999, 999999, 0, 1);
  x2spin.Setup(475, 22, 65, 20, 0, 0, -999999, 999999, 0, 1);
  y2spin.Setup(565, 22, 65, 20, 0, 0, -999999, 999999, 0, 1);
  penradio.Setup(140, 412, 80, 15, 0, D_SELECTED, "Pen", 0);
  ellipseradio.Setup(220, 412, 80, 15, 0, 0, "Ellipse", 0);
  lineradio.Setup(140, 432, 80, 15, 0, 0, "Line", 0);
  fillradio.Setup(220, 432, 80, 15, 0, 0, "Fill", 0);
  selectradio.Setup(220, 452, 80, 15, 0, 0, "Select", 0);
  rectradio.Setup(140, 452, 80, 15, 0, 0, "Rectangle", 0);
  setstartbutton.Setup(535, 168, 100, 19, 0, 0, "SET START");
  setfinishbutton.Setup(535, 188, 100, 19, 0, 0, "SET FINISH");
  mergebutton.Setup(380, 448, 50, 19, 0, 0, "MERGE");
  clearbutton.Setup(380, 428, 50, 19, 0, 0, "CLEAR");
  colorbutton.Setup(320, 448, 50, 19, 0, 0, "COLOR");
  exportbutton.Setup(442, 445, 80, 20, 0, 0, "EXPORT PIC");
  colbox.Setup(330, 415, 30, 30);

  labels[0].Setup(140, 435, 50, 10, 0, 0, "Angle:");
  labels[1].Setup(140, 453, 50, 10, 0, 0, "Stretch:");
  labels[2].Setup(400, 435, 50, 10, 0, 0, "0");
  labels[3].Setup(400, 453, 50, 10, 0, 0, "100%");
  labels[4].Setup(140, 380, 50, 10, 0, 0, "Path:");
  labels[7].Setup(540, 334, 0, 0, 0, 0, "transparency");
  labels[8].Setup(140, 412, 50, 10, 0, 0, "");
  labels[9].Setup(200, 412, 50, 10, 0, 0, "");
  labels[10].Setup(546, 26, 0, 0, 0, 0, "Y2:");
  labels[11].Setup(456, 26, 0, 0, 0, 0, "X2:");
  labels[12].Setup(366, 26, 0, 0, 0, 0, "Y1:");
  labels[13].Setup(276, 26, 0, 0, 0, 0, "X1:");
  labels[16].Setup(276, 6, 50, 10, 0, 0, "Export from 0 to 0");
  labels[17].Setup(390, 410, 50, 10, 0, 0, "Layer");

  for (const std::string& name : framenames) framelist.InsertItem(new MAS::ListItem(name.c_str()));

  placenamewindow(addwindow);
  placenamewindow(renamewindow);

  menubar.Add("File", filemenu);
  menubar.Add("View", viewmenu);
  menubar.Add("Zoom", zoommenu);
  filemenu.Add("New", CMD_NEW, "Ctrl+N");
  filemenu.Add("Save", CMD_SAVE, "Ctrl+S");
  filemenu.Add("Load", CMD_LOAD, "Ctrl+O");
  filemenu.Add("Export as bmp", CMD_EXPORT_BMP, "Ctrl+E");
  filemenu.Add("Export sheet...", CMD_EXPORT_SHEET);
  filemenu.Add("Undo", CMD_UNDO, "Ctrl+Z");
  filemenu.Add("Redo", CMD_REDO, "Ctrl+Y");
  filemenu.Add("Exit", CMD_EXIT, "Ctrl+Q");
  viewmenu.Add("Edit single bitmap", CMD_EDIT_BITMAP);
  viewmenu.Add("Edit animation", CMD_EDIT_ANIMATION);
  viewmenu.Add("Window size", windowsizemenu);
  windowsizemenu.Add("1x", CMD_WINDOW_1);
  windowsizemenu.Add("2x", CMD_WINDOW_2);
  windowsizemenu.Add("3x", CMD_WINDOW_3);
  windowsizemenu.Check(MAS::WindowScale() - 1);
  viewmenu.Add("Play", CMD_PLAY, "F5");
  viewmenu.Add("Playback speed...", CMD_PLAYBACK_SPEED);
  viewmenu.Add("Next frame", CMD_NEXT_FRAME, "Page Down");
  viewmenu.Add("Previous frame", CMD_PREVIOUS_FRAME, "Page Up");
  viewmenu.Add("Clips...", CMD_CLIPS);
  viewmenu.Add("Show joints", CMD_SHOW_JOINTS);
  showjointsatstart(*this);
  zoommenu.Add("1x", CMD_ZOOM_1);
  zoommenu.Add("2x", CMD_ZOOM_2);
  zoommenu.Add("4x", CMD_ZOOM_4);
  zoommenu.Add("8x", CMD_ZOOM_8);
  zoommenu.Add("Zoom in", CMD_ZOOM_IN, "+");
  zoommenu.Add("Zoom out", CMD_ZOOM_OUT, "-");
  zoommenu.Check(0);
  viewmenu.Check(1);
  fillcontextmenus(*this);
  watchobjectlist(&objlist);
  viewcontrols = {&bgredslider, &bggreenslider, &bgblueslider, &transslider, &onionskinbox, &crosshairbox};
  canvas.menus = &menubar;
  canvas.menuowners = {&framelist, &objlist};
  canvas.onwheel = stepzoom;
  canvas.onrangedrawn = [] {
    resetBexrange();
    setspinner();
  };

  MAS::Widget* disabled[] = {&renobjbutton, &delobjbutton,     &anglescroller, &stretchscroller,
                             &importbutton, &browsebutton,     &pathbox,       &visiblebox,
                             &flipbox,      &pasteframebutton, &mergebutton,   &clearbutton,
                             &exportbutton};
  for (MAS::Widget* w : disabled) w->Disable();
  MAS::Widget* hidden[] = {&penradio,    &ellipseradio, &lineradio,   &fillradio, &selectradio, &rectradio,
                           &mergebutton, &clearbutton,  &colorbutton, &colbox,    &labels[17]};
  for (MAS::Widget* w : hidden) w->Hide();
  visiblebox.Select();
  crosshairbox.Select();

  MAS::Widget* order[] = {
      &clearscreen,   &objlist,        &newobjbutton,     &upbutton,        &downbutton,       &renobjbutton,
      &delobjbutton,  &canvasring,     &canvas,   &objvalues,   &objpanel,        &anglescroller,    &stretchscroller,
      &importbutton,  &browsebutton,   &pathbox,          &bgbox,           &bgredslider,      &bggreenslider,
      &bgblueslider,  &framelist,      &viewpanel,        &onionskinbox,    &transslider,      &visiblebox,
      &flipbox,       &renframebutton, &copyframebutton,  &pasteframebutton, &menubar,         &crosshairbox,
      &exrangepanel,  &exrangebutton,  &x1spin,           &y1spin,          &x2spin,           &y2spin,
      &penradio,      &ellipseradio,   &lineradio,        &fillradio,       &selectradio,      &rectradio,
      &setstartbutton, &setfinishbutton, &mergebutton,    &clearbutton,     &colorbutton,      &exportbutton,
      &colbox};
  for (MAS::Widget* w : order) Add(*w);
  for (MAS::Label& l : labels) Add(l);
  MAS::SetErrorShower(showerror);
}

MyDialog::~MyDialog() {
  MAS::SetErrorShower(nullptr);
  watchobjectlist(nullptr);
}

// Every reaction of the main window to its own controls, menus and keys, to
// its showing for the first time and to being closed; and the checkpoints
// that keep the undo history in step with whatever these changed.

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
    case CMD_CLIPS: openclipswindow(); break;
    case CMD_EXPORT_SHEET: openexportsheetwindow(); break;
    case CMD_SHOW_JOINTS: toggleshowjoints(); break;
  }
}

void change(MyDialog& d, MAS::Widget& w, int value) {
  // Worked with no mouse button held, by the wheel or by keys, a scroller
  // or a spin box goes in notches: a burst of them is one step.
  const bool notched = !d.GetMouse().b;
  if (&w == &d.bgredslider || &w == &d.bggreenslider || &w == &d.bgblueslider || &w == &d.transslider) {
    d.canvas.Redraw();
  } else if (&w == &d.x1spin || &w == &d.y1spin || &w == &d.x2spin || &w == &d.y2spin) {
    setcorner(w, static_cast<int>(static_cast<MAS::SpinBox&>(w).GetPosition()));
    if (notched) continueburst();
  } else if (&w == &d.framelist) {
    chooseframe(value);
  } else if (&w == &d.anglescroller) {
    setangle(value);
    if (notched) continueburst();
  } else if (&w == &d.stretchscroller) {
    setstretch(value + 1);
    if (notched) continueburst();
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

// Whether the event is something the user does: a menu command, a control
// pressed or changed, a context menu asked for.
bool useraction(int msg) {
  return (msg >= CMD_EXPORT_BMP && msg <= CMD_LAST) || msg == MAS::EV_ACTIVATE || msg == MAS::EV_CHANGE ||
         msg == MAS::EV_CONTEXTMENU;
}

void handle(MyDialog& d, MAS::Widget& widget, int msg, int value) {
  if (msg >= CMD_EXPORT_BMP && msg <= CMD_LAST) {
    menucommand(d, msg);
    return;
  }
  switch (msg) {
    case MAS::EV_ACTIVATE:
      // Enter in the path box.
      if (&widget == &d.pathbox) applypath();
      else activate(d, widget);
      break;
    case MAS::EV_CHANGE:
      change(d, widget, value);
      break;
    case MAS::EV_LOSTFOCUS:
      if (&widget == &d.pathbox) applypath();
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
  // A press ends a burst before what it does can join the burst's step.
  if (GetMouse().b) endburst();
  // A box still being typed into reports its own typing and Enter; anything
  // else the user does takes the typing first.
  if (useraction(msg) && &widget != Focus()) applytyping();
  handle(*this, widget, msg, value);
  session.history.checkpoint();
}

void MyDialog::MsgTick() {
  MAS::Dialog::MsgTick();
  playbacktick();
  // A burst of presses is one step while it goes on, though no button is
  // down; a mouse press ends it.
  if (GetMouse().b) {
    endburst();
    session.history.checkpoint();
  } else if (!bursting()) {
    session.history.close();
  }
  autosave();
}

bool MyDialog::MsgKey(MAS::Key key) {
  if (MAS::Dialog::MsgKey(key)) return true;
  // No box used the key: it is the editor's, and acts on what was typed.
  applytyping();
  const bool used = editorkey(key);
  session.history.checkpoint();
  return used;
}

bool MyDialog::MsgShortcut(MAS::Key key) {
  if (MAS::Dialog::MsgShortcut(key)) return true;
  return framekey(key);
}

bool MyDialog::MsgClose() { return MAS::Dialog::MsgClose() && savechangesfirst(); }

