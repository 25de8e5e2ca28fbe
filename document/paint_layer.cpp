#include "document/paint_layer.h"

#include "document/message.h"
#include "document/pinkmap.h"
#include "sprite/mask_color.h"

namespace {

// A mask that could not be made is told about once, until one is made again.
enum class MaskLost { no, untold, told };
MaskLost masklost = MaskLost::no;

}  // namespace

MAS::Bitmap drawlayer;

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
