/*
 * Each setter writes one value of the selected object, or one corner of the export rectangle,
 * inside a Change and redraws what shows it. Angle, stretch and flip take another route when the
 * document has joints: editownpose gets a small function that alters the object's own pose. Apart
 * from applypath, which checks that there are objects, the functions that work on the selected
 * object index the tiles with selected() unchecked, so one must be selected before they are
 * called.
 */
#include "commands/value_commands.h"

#include <allegro.h>

#include <cstdio>
#include <string>

#include "canvas/paint.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/own_values.h"
#include "document/document.h"
#include "document/history.h"
#include "document/message.h"
#include "document/open_rig.h"

namespace {

// A gesture on the selected object in the current frame.
Gesture onselected(const MAS::Widget& control) { return {&control, tile[selected()], frame}; }

}  // namespace

// The label is updated before the two routes part, so both show the new number. The gesture names
// the scroller, the object and the frame, which lets the changes of one drag join in a single
// step.
void setangle(int angle) {
  char text[16];
  std::snprintf(text, sizeof text, "%i", angle);
  dlg->labels[2].SetText(text);
  dlg->objvalues.Redraw();
  if (hasjoints()) {
    editownpose("turn " + selectedname(), onselected(dlg->anglescroller), [angle](Pose& own) { own.angle = angle; });
    return;
  }
  Change change("turn " + selectedname(), onselected(dlg->anglescroller));
  // One byte holds the angle, so it must lie in 0 to 255; 256 would be stored as 0.
  tile[selected()]->angle[frame] = static_cast<uint8_t>(angle);
  dlg->canvas.Redraw();
}

void setstretch(int stretch) {
  char text[16];
  std::snprintf(text, sizeof text, "%i%c", stretch, '%');
  dlg->labels[3].SetText(text);
  dlg->objvalues.Redraw();
  if (hasjoints()) {
    editownpose("stretch " + selectedname(), onselected(dlg->stretchscroller),
                [stretch](Pose& own) { own.stretch = stretch; });
    return;
  }
  Change change("stretch " + selectedname(), onselected(dlg->stretchscroller));
  tile[selected()]->stretch[frame] = static_cast<uint8_t>(stretch);
  dlg->canvas.Redraw();
}

// Visibility is written straight to the tile, with or without joints.
void setvisible(bool visible) {
  Change change((visible ? "show " : "hide ") + selectedname());
  tile[selected()]->visible[frame] = visible ? 1 : 0;
  dlg->canvas.Redraw();
}

void setflip(bool flip) {
  if (hasjoints()) {
    // The empty gesture ties the flip to no control, unlike the scrollers' edits.
    editownpose((flip ? "flip " : "unflip ") + selectedname(), {}, [flip](Pose& own) { own.flip = flip; });
    return;
  }
  Change change((flip ? "flip " : "unflip ") + selectedname());
  tile[selected()]->flip[frame] = flip ? 1 : 0;
  dlg->canvas.Redraw();
}

void setpath(const char* path) {
  Change change("path of " + selectedname());
  // At most kPathSize - 1 characters are kept, and the result is always terminated.
  std::snprintf(tile[selected()]->path, kPathSize, "%s", path);
}

void applypath() {
  if (tiles > 0) setpath(dlg->pathbox.GetText());
}

// Only the control that has the focus is taken; with the focus elsewhere nothing happens.
void applytyping() {
  MAS::Widget* focus = dlg->Focus();
  if (focus == &dlg->pathbox) applypath();
  for (MAS::SpinBox* corner : {&dlg->x1spin, &dlg->y1spin, &dlg->x2spin, &dlg->y2spin})
    if (focus == corner) corner->Commit();
}

void importpicture() {
  std::string failure;
  {
    // Loading, fitting the joints and fitting the paint layer share this step, so that one undo
    // takes them back together. The block closes it before any message shows.
    Change change("import picture " + selectedname());
    failure = tile[selected()]->loadBitmap();
    // A picture of another size keeps its centre where it was; the joints
    // take that in.
    if (hasjoints()) fitjoints();
    fitpaintlayertoselection();
    dlg->canvas.Redraw();
  }
  // An empty path is tested first, so that it gets its own advice rather than a read failure.
  const char* path = tile[selected()]->path;
  if (!path[0])
    showmessage("Import picture", "No picture file is named: type its path", "or choose one with BROWSE.",
                "The object keeps its picture.");
  else if (!failure.empty())
    showmessage("Import picture", std::string("Could not read ") + get_filename(path) + ":", failure,
                "The object keeps its picture.");
}

void exportpicture() {
  const Tile& t = *tile[selected()];
  const std::string failure = tile[selected()]->saveBitmap();
  if (!failure.empty())
    showmessage("Export picture", std::string("Could not write ") + get_filename(t.path) + ":", failure,
                "Any earlier file of that name is unchanged.");
}

void setcorner(const MAS::Widget& spinbox, int value) {
  Change change("export rectangle", {&spinbox});
  // The spin box is recognised by its address, so the caller must pass the dialog's own widget;
  // for any other no corner changes.
  if (&spinbox == &dlg->x1spin) exrange.x1 = value;
  else if (&spinbox == &dlg->y1spin) exrange.y1 = value;
  else if (&spinbox == &dlg->x2spin) exrange.x2 = value;
  else if (&spinbox == &dlg->y2spin) exrange.y2 = value;
  dlg->canvas.Redraw();
}
