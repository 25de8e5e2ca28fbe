/*
 * Passes the tool to and from the session, and fits the layer only when a selected object has a
 * picture.
 */
#include "canvas/paint.h"

#include "canvas/view.h"
#include "document/document.h"
#include "document/selection.h"

void fitpaintlayertoselection() {
  const int s = selected();
  if (paintmode && s >= 0 && tile[s]->hasbitmap) fitpaintlayer(tile[s]->w(), tile[s]->h());
}

Tool tool() { return session.paint.tool; }

void choosetool(Tool chosen) { session.paint.tool = chosen; }
