/*
 * Keeps the paint layer and the pink mask at the picture's size. When the mask cannot be made,
 * fitpaintlayer only notes it as untold in the session; tellmasklost later shows the message and
 * moves the note on to told.
 */
#include "document/paint_layer.h"

#include "document/message.h"
#include "document/pinkmap.h"
#include "document/session.h"
#include "sprite/mask_color.h"

namespace {

using MaskLost = Session::Paint::MaskLost;
MaskLost& masklost = session.paint.masklost;

}  // namespace

MAS::Bitmap drawlayer;

void fitpaintlayer(int w, int h) {
  if (drawlayer && drawlayer.w() == w && drawlayer.h() == h) return;
  drawlayer.Create(w, h);
  drawlayer.Clear(maskcolor());
  // Success resets the note, so a later failure is told again; while masks keep failing, told
  // stays told.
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
  // Set before the box opens, so a call made while it is up returns at once.
  masklost = MaskLost::told;
  showmessage("Paint", "There is not enough memory for the pink mask of this picture:",
              "painting in the mask colour erases nothing in it.");
  return true;
}
