/*
 * Alters the open document and brings the lists, labels and value controls into line with it. The
 * data changes first and the controls are read back from it: showobjectlist copies the names into
 * the list, the selection is set on an entry that then exists, and fillobjvalues and
 * showobjectname read that selection. In another order the window can show one object's values
 * under another's name. No Change is opened here; the commands that call these operations do that.
 */
#include "commands/operations.h"

#include <algorithm>
#include <cstdio>

#include "commands/main_window.h"
#include "commands/own_values.h"
#include "document/document.h"
#include "document/paint_layer.h"
#include "document/pinkmap.h"
#include "sprite/mask_color.h"
#include "kit/font.h"
#include "kit/skin.h"
#include "sprite/rigging.h"

void showview(const DocumentView& view) {
  // A list cut below its selection would report a change of its own.
  dlg->objlist.SetSelection(view.selection >= 0 && view.selection < tiles ? view.selection : tiles - 1);
  showobjectlist();
  showframelist();
  // Set again because a list that was shorter than the document has this entry only now, after
  // showobjectlist added it.
  if (view.selection >= 0 && view.selection < tiles) dlg->objlist.SetSelection(view.selection);
  frame = static_cast<uint8_t>(view.frame);
  dlg->framelist.SetSelection(view.frame);
  enableobjcontrols(tiles > 0);
  updatecountcontrols();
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
  // A long name stops short of Flip, the next control on its row.
  constexpr int kGap = 5;
  const std::string text = std::string("Object: ") + (selected() < 0 ? "" : objectnames[selected()]);
  // The width left for the text: with Flip at 200 and the label at 10, it is 200 - 5 - 10 = 185
  // pixels, and a longer text is elided to fit.
  const int room = dlg->flipbox.x() - kGap - dlg->labels[9].x();
  dlg->labels[9].SetText(MAS::ElidedText(MAS::TheSkin().font, text, room).c_str());
}

void newobj(const char* name) {
  // The count is eight bits wide; callers keep below the limit, and this is
  // the last line of defence against wrapping it to zero.
  if (tiles >= kMaxObjects) return;
  // When this is -1, the new object goes in at 0. The list is selected at s + 1 only after
  // showobjectlist has made room for that entry.
  const int s = selected();
  Tile* t = new Tile;
  setcreationvalues(*t);
  insertobject(s + 1, t, name);
  showobjectlist();
  dlg->objlist.SetSelection(s + 1);
  fillobjvalues();
  showobjectname();
  dlg->objvalues.Redraw();
}

// Needs a selected object, as the index is not checked here; renameobject does not open its window
// while the list is empty.
void renameobj(const char* name) {
  objectnames[selected()] = name;
  showobjectlist();
  showobjectname();
}

SpriteDocument opendocument() {
  SpriteDocument document;
  document.x1 = exrange.x1;
  document.y1 = exrange.y1;
  document.x2 = exrange.x2;
  document.y2 = exrange.y2;
  for (int f = 0; f < kFrames; ++f) document.framenames[f] = framenames[f];
  // The names are copied but the tiles are borrowed, so the value is good only while the editor's
  // objects exist.
  for (int i = 0; i < tiles; ++i) {
    document.names.push_back(objectnames[i]);
    document.tiles.push_back(tile[i]);
  }
  document.joints = extension.joints;
  document.clips = extension.clips;
  document.keptchunks = extension.keptchunks;
  // The canvas moves objects by their fields: the joints follow them.
  fitjointstofields(document);
  return document;
}

void clearall() {
  board->count = 0;
  // Paint belongs to a picture that goes.
  if (drawlayer) drawlayer.Clear(maskcolor());
  pinkmap.clear();
  dlg->pasteframebutton.Disable();
  removeallobjects();
  showobjectlist();
  enableobjcontrols(false);
  updatecountcontrols();
  dlg->canvas.Redraw();
}

void chooseframe(int f) {
  if (f < 0 || f >= kFrames) return;
  dlg->framelist.SetSelection(f);
  // Without objects only the list moves and `frame` keeps its value, so from here on the two can
  // differ.
  if (tiles == 0) return;
  frame = static_cast<uint8_t>(f);
  fillobjvalues();
  showframenumber();
  showobjectname();
  dlg->objvalues.Redraw();
  dlg->canvas.Redraw();
}

void renameframe(const char* name) {
  // Goes by the list's selection and not by `frame`, so the right name changes even when there are
  // no objects.
  framenames[dlg->framelist.Selection()] = name;
  showframelist();
}

// The list's selection stays where it is while it lies within the list, so
// that only a list cut below it reports a change, as a deletion does.
void showobjectlist() {
  MAS::ListBoxEx& list = dlg->objlist;
  // Only entries that both sides have are renamed here. Inserting N after A in A, B, C renames
  // entries 1 and 2 to N and B, and the last loop then adds C at the end.
  for (int i = 0; i < std::min<int>(tiles, list.Size()); ++i)
    if (objectnames[i] != list.GetItemText(i)) list.GetItem(i)->SetText(objectnames[i].c_str());
  if (tiles == 0) list.DeleteAllItems();
  while (list.Size() > tiles) list.DeleteItem(list.Size() - 1);
  while (list.Size() < tiles) list.InsertItem(new MAS::ListItem(objectnames[list.Size()].c_str()));
}

void showframelist() {
  // The list must already hold kFrames entries, as none is added here; an entry is touched only
  // where its name differs.
  for (int f = 0; f < kFrames; ++f)
    if (framenames[f] != dlg->framelist.GetItemText(f)) dlg->framelist.GetItem(f)->SetText(framenames[f].c_str());
}

void fillobjvalues() {
  // Needs a selected object: callers check that there are tiles, or have just inserted one.
  const Tile& s = *tile[selected()];
  const int f = frame;
  const ShownValues shown = shownvalues(selected(), f);
  if (s.visible[f]) dlg->visiblebox.Select(); else dlg->visiblebox.Deselect();
  if (shown.flip) dlg->flipbox.Select(); else dlg->flipbox.Deselect();
  dlg->anglescroller.SetPosition(shown.angle);
  // The scroller counts from 0 and the stretch from 1, so 100% sits at position 99.
  dlg->stretchscroller.SetPosition(shown.stretch - 1);
  char text[16];
  std::snprintf(text, sizeof text, "%i", shown.angle);
  dlg->labels[2].SetText(text);
  std::snprintf(text, sizeof text, "%i%c", shown.stretch, '%');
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
  // The button goes off at one object, although deleteobject itself can also take the last one.
  if (tiles >= 2) dlg->delobjbutton.Enable(); else dlg->delobjbutton.Disable();
  if (tiles < kMaxObjects) dlg->newobjbutton.Enable(); else dlg->newobjbutton.Disable();
}
