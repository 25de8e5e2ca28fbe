/*
 * Carries out the commands on the object list, the frame list and the export range. Those that
 * alter the document themselves open a Change first, then alter the data and bring the controls
 * into line; adding and renaming leave the Change to the confirm of the window they open.
 * copyframe and pasteframe pass one frame's values through board.
 */
#include "commands/object_commands.h"

#include <string>

#include "canvas/input_state.h"
#include "canvas/paint.h"
#include "commands/choosers.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/history.h"
#include "document/open_rig.h"
#include "document/popup_state.h"

void newobject() {
  popupped = true;
  dlg->addwindow.namebox.SetText("");
  dlg->addwindow.Popup(dlg, MAS::KEEP, MAS::KEEP);
  // Popup has returned, so an object confirmed in it is already in the list; a cancelled first
  // object leaves the list empty and the controls as they were.
  if (dlg->objlist.Size() >= 1) enableobjcontrols(true);
  updatecountcontrols();
}

// Swaps the selected object with its neighbour at `other`, keeping it
// selected.
static void swapselected(int other) {
  swapobjects(selected(), other);
  showobjectlist();
  // The selection goes by index, and the old index now holds the neighbour, so it has to follow
  // the object to `other`.
  dlg->objlist.SetSelection(other);
}

void moveobjectup() {
  int s = selected();
  if (dlg->objlist.Size() >= 2 && s != 0) {
    Change change("move " + selectedname() + " up");
    swapselected(s - 1);
  }
  dlg->canvas.Redraw();
}

void moveobjectdown() {
  int s = selected();
  // The last object has no neighbour below: with three in the list, index 2 stays put and no step
  // is made.
  if (s != dlg->objlist.Size() - 1 && dlg->objlist.Size() >= 2) {
    Change change("move " + selectedname() + " down");
    swapselected(s + 1);
  }
  dlg->canvas.Redraw();
}

void deleteobject() {
  if (dlg->objlist.Size() == 0) {
    dlg->canvas.Redraw();
    return;
  }
  int s = selected();
  popupped = true;
  MyMessageBox box(objectnames[s]);
  if (box.Popup(dlg, MAS::KEEP, MAS::KEEP) != 1) return;

  // Opened only after the answer 1, so that a refused deletion makes no step, and before the
  // removal, while selectedname() still gives this object's name.
  Change change("delete " + selectedname());
  removeobject(s);
  // What hung on it stays where it is, its own values now the world's.
  if (hasjoints()) fitjoints();
  showobjectlist();

  if (dlg->objlist.Size() == 0) enableobjcontrols(false);
  updatecountcontrols();
  if (tiles > 0) {
    fitpaintlayertoselection();
    fillobjvalues();
    showobjectname();
    dlg->objvalues.Redraw();
  }
  dlg->canvas.Redraw();
}

void renameobject() {
  if (dlg->objlist.Size() < 1) return;
  popupped = true;
  dlg->renamewindow.namebox.SetText(selectedname().c_str());
  dlg->renamewindow.Popup(dlg, MAS::KEEP, MAS::KEEP);
}

void renameselectedframe() {
  popupped = true;
  RenameFrameWindow window;
  placenamewindow(window);
  window.Popup(dlg, MAS::KEEP, MAS::KEEP);
}

void copyframe() {
  board->count = 0;
  for (int i = 0; i < tiles; ++i) {
    const Tile& t = *tile[i];
    board->visible[i] = t.visible[frame];
    board->flip[i] = t.flip[frame];
    board->angle[i] = t.angle[frame];
    board->stretch[i] = t.stretch[frame];
    board->x[i] = t.x[frame];
    board->y[i] = t.y[frame];
    ++board->count;
  }
  if (board->count > 0) dlg->pasteframebutton.Enable();
}

void pasteframe() {
  Change change("paste frame " + std::to_string(frame));
  // Objects deleted since the copy leave entries with nothing to go to.
  const int n = board->count < tiles ? board->count : tiles;
  // Entries match by index, not by name: with five copied and three objects left, three are
  // pasted; with seven objects, the last two keep their values.
  for (int i = 0; i < n; ++i) {
    Tile& t = *tile[i];
    t.visible[frame] = board->visible[i];
    t.flip[frame] = board->flip[i];
    t.angle[frame] = board->angle[i];
    t.stretch[frame] = board->stretch[i];
    t.x[frame] = board->x[i];
    t.y[frame] = board->y[i];
  }
  // The pasted places win: the own values are fitted to them, so that the
  // frame shows what was copied and the values under the canvas say so.
  if (hasjoints()) fitjoints();
  if (tiles > 0) fillobjvalues();
  dlg->objvalues.Redraw();
  dlg->canvas.Redraw();
}

// The start may lie after the finish: playback from 250 to 3 goes on through 255 and 0, 10 frames
// in all.
void setstart() {
  Change change("set start " + std::to_string(dlg->framelist.Selection()));
  exrange.start = dlg->framelist.Selection();
  showexportframes();
}

void setfinish() {
  Change change("set finish " + std::to_string(dlg->framelist.Selection()));
  exrange.finish = dlg->framelist.Selection();
  showexportframes();
}

// Only arms the drawing and changes the caption; exrange stays as it is, so no Change is opened.
void armexportrange() {
  dlg->exrangebutton.SetText("draw the range");
  setexrange = true;
}
