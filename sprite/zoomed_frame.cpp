#include "sprite/zoomed_frame.h"

ZoomSource zoomsource(int zoom) {
  return {kCanvasWidth / 2 - kCanvasWidth / 2 / zoom, kCanvasHeight / 2 - kCanvasHeight / 2 / zoom,
          kCanvasWidth / zoom, kCanvasHeight / zoom};
}

// The canvas pixel `at` shows the composition's pixel at * shown / size, as
// the stretch spreads the `shown` pixels over `size` (unevenly where the
// zoom does not divide the size: 37 rows over 300 at 8x); the frame's origin
// lies size / 2 / zoom + pan / zoom into the composition. Both divisions
// are C++'s, as the drawing does them.
int framepixelat(int at, int size, int zoom, int pan) {
  const int shown = size / zoom;
  return at * shown / size - size / 2 / zoom - pan / zoom;
}

// A multiple of the zoom, so that the drawing's division of the pan is exact.
int panshowing(int pixel, int at, int size, int zoom) {
  const int shown = size / zoom;
  return (at * shown / size - size / 2 / zoom - pixel) * zoom;
}

void composezoomedframe(MAS::Bitmap& canvas, MAS::Bitmap& comp, FrameComposer& composer, const Tile* const* objects,
                        int count, int frame, int zoom, int panx, int pany, const FrameView& view, int focus) {
  const ZoomSource z = zoomsource(zoom);
  // The pan is held in canvas pixels and divided by the zoom only here,
  // so a drag moves the picture as far as the pointer went, at any zoom.
  const int originx = kCanvasWidth / 2 + panx / zoom - z.x, originy = kCanvasHeight / 2 + pany / zoom - z.y;
  // Unmagnified, the composition is the canvas itself.
  if (zoom == 1 && canvas.w() == kCanvasWidth && canvas.h() == kCanvasHeight) {
    comp.Destroy();
    composer.compose(canvas, objects, count, frame, originx, originy, view, focus);
    return;
  }
  if (comp.w() != z.w || comp.h() != z.h) comp.Create(z.w, z.h);
  composer.compose(comp, objects, count, frame, originx, originy, view, focus);
  comp.StretchBlit(canvas, 0, 0, z.w, z.h, 0, 0, kCanvasWidth, kCanvasHeight);
}
