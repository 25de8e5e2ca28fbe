/*
 * Keeps the tile table, the dialog's lists and the controls in step. Entry i of objlist and
 * tile[i] are the same object, so newobj and clearall change both, and selected() serves as the
 * index into the table. After a change the fill and show functions copy the selected tile, frame
 * and exrange into the widgets. fillobjvalues reads through selected() unchecked, so showview and
 * chooseframe test tiles before they call it.
 */
#include "document/operations.h"

#include <cstdio>

#include "app/main_window.h"
#include "document/document.h"

// With an empty list this is -1, which makes newobj's s + 1 the first place, 0.
int selected() { return dlg->objlist.Size() == 0 ? -1 : dlg->objlist.Selection(); }

// Needs at least one object: selected() is no index into an empty list.
std::string selectedname() { return dlg->objlist.GetItemText(selected()); }

DocumentView currentview() { return {selected(), frame}; }

void showview(const DocumentView& view) {
  // A recorded selection of -1, or one past the present count, leaves the list's selection as it
  // is.
  if (view.selection >= 0 && view.selection < tiles) dlg->objlist.SetSelection(view.selection);
  frame = static_cast<uint8_t>(view.frame);
  dlg->framelist.SetSelection(view.frame);
  enableobjcontrols(tiles > 0);
  updatecountcontrols();
  // Without objects selected() is -1, and fillobjvalues would read tile[-1].
  if (tiles > 0) {
    fillobjvalues();
    showobjectname();
    showframenumber();
  }
  setspinner();
  showexportframes();
  dlg->objvalues.Redraw();
  dlg->canvas.Redraw();
}

void showobjectname() {
  char text[300];
  std::snprintf(text, sizeof text, "Object: %s", dlg->objlist.GetItemText(selected()));
  dlg->labels[9].SetText(text);
}

void newobj(const char* name) {
  // The count is eight bits wide; callers keep below the limit, and this is
  // the last line of defence against wrapping it to zero.
  if (tiles >= kMaxObjects) return;
  int s = selected();
  // Goes from the top down so that no pointer is overwritten before it has moved. With 4 objects
  // and the second selected (s = 1), tile[3] goes to 4 and tile[2] to 3, and the new object takes
  // 2.
  for (int i = tiles - 1; i > s; --i) tile[i + 1] = tile[i];
  Tile* t = new Tile;
  tile[s + 1] = t;
  ++tiles;
  setcreationvalues(*t);

  dlg->objlist.InsertItem(new MAS::ListItem(name), s + 1);
  // The new item has to be selected before the calls below, which show whatever selected() names.
  dlg->objlist.SetSelection(s + 1);
  fillobjvalues();
  showobjectname();
  dlg->objvalues.Redraw();
}

void renameobj(const char* name) {
  dlg->objlist.GetItem(selected())->SetText(name);
  showobjectname();
}

// Passes on the table's own Tile pointers, not copies, so the result is of use only until an
// object is deleted, as clearall does.
SpriteDocument opendocument() {
  SpriteDocument document;
  document.x1 = exrange.x1;
  document.y1 = exrange.y1;
  document.x2 = exrange.x2;
  document.y2 = exrange.y2;
  for (int f = 0; f < kFrames; ++f) document.framenames[f] = dlg->framelist.GetItemText(f);
  for (int i = 0; i < tiles; ++i) {
    document.names.push_back(dlg->objlist.GetItemText(i));
    document.tiles.push_back(tile[i]);
  }
  return document;
}

void clearall() {
  board->count = 0;
  dlg->pasteframebutton.Disable();
  dlg->objlist.DeleteAllItems();
  for (int i = 0; i < tiles; ++i) delete tile[i];
  // Set before updatecountcontrols, which reads it and so turns the delete button off and the new
  // button on.
  tiles = 0;
  enableobjcontrols(false);
  updatecountcontrols();
  dlg->canvas.Redraw();
}

void chooseframe(int f) {
  // Checked before the narrowing to eight bits, which would turn 256 into frame 0.
  if (f < 0 || f >= kFrames) return;
  dlg->framelist.SetSelection(f);
  // With no objects the list's selection moves, but frame keeps its value and no tile is read.
  if (tiles == 0) return;
  frame = static_cast<uint8_t>(f);
  fillobjvalues();
  showframenumber();
  showobjectname();
  dlg->objvalues.Redraw();
  dlg->canvas.Redraw();
}

void renameframe(const char* name) {
  int i = dlg->framelist.Selection();
  dlg->framelist.GetItem(i)->SetText(name);
}

void fillobjvalues() {
  const Tile& s = *tile[selected()];
  const int f = frame;
  if (s.visible[f]) dlg->visiblebox.Select(); else dlg->visiblebox.Deselect();
  if (s.flip[f]) dlg->flipbox.Select(); else dlg->flipbox.Deselect();
  dlg->anglescroller.SetPosition(s.angle[f]);
  // The scroller counts from 0 and the stretch from 1, so 100% stands at position 99.
  dlg->stretchscroller.SetPosition(s.stretch[f] - 1);
  char text[16];
  std::snprintf(text, sizeof text, "%i", s.angle[f]);
  dlg->labels[2].SetText(text);
  std::snprintf(text, sizeof text, "%i%c", s.stretch[f], '%');
  dlg->labels[3].SetText(text);
  dlg->pathbox.SetText(s.path);
}

void setspinner() {
  dlg->x1spin.SetPosition(exrange.x1);
  dlg->y1spin.SetPosition(exrange.y1);
  dlg->x2spin.SetPosition(exrange.x2);
  dlg->y2spin.SetPosition(exrange.y2);
}

void showexportframes() {
  char text[64];
  std::snprintf(text, sizeof text, "Export from %i to %i", exrange.start, exrange.finish);
  dlg->labels[16].SetText(text);
  dlg->exrangepanel.Redraw();
}

void showframenumber() {
  char text[32];
  std::snprintf(text, sizeof text, "Frame: %i", frame);
  dlg->labels[8].SetText(text);
}

void resetBexrange() { dlg->exrangebutton.SetText("SET EXPORT RANGE"); }

void enableobjcontrols(bool enable) {
  MAS::Widget* controls[] = {&dlg->visiblebox,    &dlg->flipbox,         &dlg->renobjbutton, &dlg->browsebutton,
                             &dlg->importbutton,  &dlg->exportbutton,    &dlg->anglescroller,
                             &dlg->stretchscroller, &dlg->pathbox,       &dlg->clearbutton,  &dlg->mergebutton};
  for (MAS::Widget* w : controls) {
    if (enable) w->Enable(); else w->Disable();
  }
}

void updatecountcontrols() {
  // One object cannot be deleted, only the second and later ones; the upper limit is the one at
  // which newobj returns without adding.
  if (tiles >= 2) dlg->delobjbutton.Enable(); else dlg->delobjbutton.Disable();
  if (tiles < kMaxObjects) dlg->newobjbutton.Enable(); else dlg->newobjbutton.Disable();
}
