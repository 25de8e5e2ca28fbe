/*
 * Draws a frame in layers: background, crosshair, the previous frame's objects as a translucent
 * layer, the frame's own objects in array order, and the export rectangle on top. plaincanvas does
 * this on a 400 x 300 bitmap, its origin moved by the pan, then stretches the middle of it over
 * the target.
 */
#include "plain_frame.h"

#include <allegro.h>

void plainframe(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx, int originy,
                const FrameView& view) {
  const int white = makecol(255, 255, 255);
  target.Clear(view.background);
  if (view.crosshair) {
    target.Vline(originx, 0, target.h(), white);
    target.Hline(0, originy, target.w(), white);
  }
  if (view.onionskin && frame != 0) {
    MAS::Bitmap onion(target.w(), target.h());
    onion.Clear(makecol(255, 0, 255));
    for (int i = 0; i < count; ++i)
      if (objects[i]->hasbitmap && objects[i]->visible[frame - 1])
        placeobject(onion, *objects[i], frame - 1, originx, originy);
    set_trans_blender(0, 0, 0, view.transparency);
    onion.DrawTrans(target, 0, 0);
  }
  for (int i = 0; i < count; ++i)
    if (objects[i]->hasbitmap && objects[i]->visible[frame]) placeobject(target, *objects[i], frame, originx, originy);
  if (view.exportrect) target.Rect(originx + view.x1, originy + view.y1, originx + view.x2, originy + view.y2, white);
}

void plaincanvas(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int panx, int pany, int zoom,
                 const FrameView& view) {
  MAS::Bitmap comp(400, 300);
  plainframe(comp, objects, count, frame, 200 + panx / zoom, 150 + pany / zoom, view);
  // At zoom 4 this magnifies the 100 x 75 pixels from (150, 113), as 150 / 4 is cut to 37.
  comp.StretchBlit(target, 200 - 200 / zoom, 150 - 150 / zoom, 400 / zoom, 300 / zoom, 0, 0, 400, 300);
}
