/*
 * Floods from a press inside the picture, fitting the paint layer first so that the flood reads
 * and paints a layer of the picture's size.
 */
#include "canvas/tools/fill.h"

#include "canvas/flood_fill.h"
#include "canvas/paint.h"
#include "canvas/table.h"
#include "document/session.h"

void FillTool::press(table& canvas, const ToolPointer& p) {
  if (!p.picture) return;
  const int w = p.picture->w(), h = p.picture->h();
  if (p.at.x < 0 || p.at.y < 0 || p.at.x >= w || p.at.y >= h) return;
  Change change("fill");
  fitpaintlayer(w, h);
  paintstencil(floodstencil(*p.picture, drawlayer, p.at.x, p.at.y), session.paint.color);
  canvas.Redraw();
}
