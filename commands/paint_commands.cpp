/*
 * Merges or drops the paint held in drawlayer and pinkmap, sets the paint colour, and keeps the
 * tool radios and the chosen tool in step. The last works in two directions: toolchanged reads the
 * radios and sets the tool, while showtool reads the tool and sets a radio. Both, like picktool,
 * use a Tool value as an index, so a new tool needs its radio at the same place in each array.
 */
#include "commands/paint_commands.h"

#include <allegro.h>

#include "canvas/paint.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/history.h"
#include "document/pinkmap.h"
#include "document/popup_state.h"
#include "kit/color_select.h"
#include "sprite/mask_color.h"

// The canvas already shows the merged result, so nothing is redrawn.
void mergepaint() {
  const int s = selected();
  // Checked before the Change opens, so that a merge without a picture, or with a layer that does
  // not fit it, makes no step.
  if (tiles == 0 || s < 0 || !tile[s]->hasbitmap || !paintlayerfits(*tile[s])) return;
  Change change("merge " + selectedname());
  Tile& picture = *tile[s];
  drawlayer.Draw(picture, 0, 0);
  pinkmap.draw(&picture, 0, 0, maskcolor());
  drawlayer.Clear(maskcolor());
  pinkmap.clear();
}

void clearpaint() {
  if (tiles > 0 && drawlayer) {
    Change change("clear paint");
    drawlayer.Clear(maskcolor());
    pinkmap.clear();
  }
  dlg->canvas.Redraw();
}

// The kit repaints the whole window when the selector closes, the swatch
// with it.
void choosecolor() {
  popupped = true;
  int& color = session.paint.color;
  // `color` is an Allegro pixel value: getr, getg and getb split it for the selector, and makecol
  // packs the answer again.
  MAS::ColorSelect selector("Select color", MAS::Color(getr(color), getg(color), getb(color)));
  const MAS::Color chosen = selector.Popup(dlg);
  if (chosen) color = makecol(chosen.r(), chosen.g(), chosen.b());
  popupped = false;
}

void picktool(Tool chosen) {
  // In the order of Tool.
  MAS::RadioButton* radios[] = {&dlg->penradio,     &dlg->lineradio, &dlg->rectradio,
                                &dlg->ellipseradio, &dlg->fillradio, &dlg->selectradio};
  // Must come before toolchanged, which finds the tool by looking for the selected radio.
  radios[static_cast<int>(chosen)]->Select();
  toolchanged();
}

void toolchanged() {
  // In the order of Tool.
  const MAS::RadioButton* radios[] = {&dlg->penradio,     &dlg->lineradio, &dlg->rectradio,
                                      &dlg->ellipseradio, &dlg->fillradio, &dlg->selectradio};
  for (int i = 0; i < 6; ++i)
    if (radios[i]->Selected()) choosetool(static_cast<Tool>(i));
  dlg->canvas.selecttool().leave();
  dlg->canvas.Redraw();
}

// Does not call toolchanged, whose leave() would put down the piece that a paste has just set
// floating.
void showtool() {
  // In the order of Tool.
  MAS::RadioButton* radios[] = {&dlg->penradio,     &dlg->lineradio, &dlg->rectradio,
                                &dlg->ellipseradio, &dlg->fillradio, &dlg->selectradio};
  MAS::RadioButton& chosen = *radios[static_cast<int>(tool())];
  if (!chosen.Selected()) chosen.Select();
}
