#include "canvas/joint_overlay.h"

#include <allegro.h>

#include <cmath>
#include <vector>

#include "document/open_rig.h"
#include "sprite/rigging.h"
#include "sprite/zoomed_frame.h"

bool showjoints = false;

namespace {

// Half the mark's arms, in canvas pixels: large enough to find at any zoom,
// small enough to leave the picture around it in view.
constexpr int kMarkArm = 4;

struct CanvasPoint {
  int x, y;
};

// The canvas pixel that shows the frame's point (x, y): the composition's
// pixel at the frame's origin plus the point, spread over the canvas as the
// zoom's stretch spreads it (sprite/zoomed_frame.h).
CanvasPoint canvaspoint(double x, double y, int zoom, int panx, int pany) {
  const ZoomSource z = zoomsource(zoom);
  const double originx = kCanvasWidth / 2 + panx / zoom - z.x, originy = kCanvasHeight / 2 + pany / zoom - z.y;
  return {static_cast<int>(std::floor((originx + x) * kCanvasWidth / z.w)),
          static_cast<int>(std::floor((originy + y) * kCanvasHeight / z.h))};
}

// Where the fields draw the object's pivot in the frame.
CanvasPoint drawnpivot(const SpriteDocument& d, int object, int frame, int zoom, int panx, int pany) {
  const Tile& t = *d.tiles[object];
  const Pose drawn = posefromfields(fieldsof(t, frame), pivotof(d, object), picturecentre(t));
  return canvaspoint(drawn.x, drawn.y, zoom, panx, pany);
}

// A white cross on a black one a pixel wider: seen on any background.
void drawmark(MAS::Bitmap& canvas, CanvasPoint p) {
  const int black = makecol(0, 0, 0), white = makecol(255, 255, 255);
  canvas.Rectfill(p.x - kMarkArm - 1, p.y - 1, p.x + kMarkArm + 1, p.y + 1, black);
  canvas.Rectfill(p.x - 1, p.y - kMarkArm - 1, p.x + 1, p.y + kMarkArm + 1, black);
  canvas.Hline(p.x - kMarkArm, p.y, p.x + kMarkArm, white);
  canvas.Vline(p.x, p.y - kMarkArm, p.y + kMarkArm, white);
}

// A white line with a black one beside it, for the same reason.
void drawbone(MAS::Bitmap& canvas, CanvasPoint from, CanvasPoint to) {
  canvas.Line(from.x + 1, from.y + 1, to.x + 1, to.y + 1, makecol(0, 0, 0));
  canvas.Line(from.x, from.y, to.x, to.y, makecol(255, 255, 255));
}

}  // namespace

void drawjointoverlay(MAS::Bitmap& canvas, int frame, int zoom, int panx, int pany, int selected) {
  readrig([&](const SpriteDocument& d) {
    const int count = static_cast<int>(d.tiles.size());
    if (showjoints)
      for (int i = 0; i < count; ++i) {
        const int parent = parentof(d, i);
        if (parent != kNoParent)
          drawbone(canvas, drawnpivot(d, parent, frame, zoom, panx, pany), drawnpivot(d, i, frame, zoom, panx, pany));
      }
    if (selected >= 0 && selected < count) drawmark(canvas, drawnpivot(d, selected, frame, zoom, panx, pany));
  });
}
