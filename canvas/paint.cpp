#include "canvas/paint.h"

#include "canvas/view.h"
#include "document/document.h"
#include "document/selection.h"

namespace {

Tool chosen = Tool::PEN;

}  // namespace

int color = 0;

void fitpaintlayertoselection() {
  const int s = selected();
  if (paintmode && s >= 0 && tile[s]->hasbitmap) fitpaintlayer(tile[s]->w(), tile[s]->h());
}

Tool tool() { return chosen; }

void choosetool(Tool t) { chosen = t; }
