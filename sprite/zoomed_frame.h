// What the 400 x 300 canvas shows in animation mode, apart from the widget:
// the frame composed and magnified by the zoom about the canvas's centre,
// moved by the pan. The canvas draws through it, and so do command-line
// programs that show a frame as the editor would.
#pragma once

#include "kit/pictures/bitmap.h"
#include "sprite/frame_composer.h"
#include "sprite/placement.h"

constexpr int kCanvasWidth = 400, kCanvasHeight = 300;

// The rectangle of the composition that the zoom (1, 2, 4 or 8) shows,
// magnified to the whole canvas.
struct ZoomSource {
  int x, y, w, h;
};
ZoomSource zoomsource(int zoom);

// Along one side of the canvas, `size` pixels long (kCanvasWidth or
// kCanvasHeight): the frame's pixel that canvas pixel `at` shows at the zoom
// and the pan; and the pan at which canvas pixel `at` shows frame pixel
// `pixel`. Zooming about a point of the canvas keeps its pixel there.
int framepixelat(int at, int size, int zoom, int pan);
int panshowing(int pixel, int at, int size, int zoom);

// Composes the frame into the whole 400 x 300 `canvas` at the zoom, the pan
// (panx, pany) given in canvas pixels. Magnified, only the part the zoom
// shows is composed, into `comp`, which is kept from call to call as
// `composer` is; unmagnified, the frame is composed on the canvas itself.
void composezoomedframe(MAS::Bitmap& canvas, MAS::Bitmap& comp, FrameComposer& composer, const Tile* const* objects,
                        int count, int frame, int zoom, int panx, int pany, const FrameView& view, int focus);
