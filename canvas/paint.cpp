#include "canvas/paint.h"

#include "commands/main_window.h"
#include "document/pinkmap.h"
#include "canvas/view.h"
#include "document/message.h"
#include "document/document.h"
#include "commands/operations.h"
#include "sprite/mask_color.h"

namespace {

// A mask that could not be made is told about once, until one is made again.
enum class MaskLost { no, untold, told };
MaskLost masklost = MaskLost::no;

}  // namespace

int color = 0;
MAS::Bitmap drawlayer;

void updatecolbox() { dlg->colbox.Redraw(); }

void fitpaintlayer(int w, int h) {
  if (drawlayer && drawlayer.w() == w && drawlayer.h() == h) return;
  drawlayer.Create(w, h);
  drawlayer.Clear(maskcolor());
  if (pinkmap.size(w, h))
    masklost = MaskLost::no;
  else if (masklost == MaskLost::no)
    masklost = MaskLost::untold;
}

bool paintlayerfits(const MAS::Bitmap& picture) {
  return drawlayer && drawlayer.w() == picture.w() && drawlayer.h() == picture.h();
}

bool tellmasklost() {
  if (masklost != MaskLost::untold) return false;
  masklost = MaskLost::told;
  showmessage("Paint", "There is not enough memory for the pink mask of this picture:",
              "painting in the mask colour erases nothing in it.");
  return true;
}

void fitpaintlayertoselection() {
  const int s = selected();
  if (paintmode && s >= 0 && tile[s]->hasbitmap) fitpaintlayer(tile[s]->w(), tile[s]->h());
}

Tool tool() {
  if (dlg->lineradio.Selected()) return Tool::LINE;
  if (dlg->rectradio.Selected()) return Tool::RECTANGLE;
  if (dlg->ellipseradio.Selected()) return Tool::ELLIPSE;
  if (dlg->fillradio.Selected()) return Tool::FILL;
  if (dlg->selectradio.Selected()) return Tool::SELECT;
  return Tool::PEN;
}
