#include "canvas/table.h"

#include <allegro.h>

#include "canvas/joint_overlay.h"
#include "canvas/paint.h"
#include "canvas/view.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "document/selection.h"
#include "kit/dialog.h"
#include "sprite/mask_color.h"
#include "sprite/placement.h"
#include "sprite/zoomed_frame.h"

namespace {

// The frame origin's shift from the composition's centre: the pan in
// widget pixels, committed and in progress, divided by the zoom.
int originshiftx() { return (offx + toffx) / zoom; }
int originshifty() { return (offy + toffy) / zoom; }

// One edge of the green frame drawn one pixel outside a picture of `size`
// pixels centred on `centre`: the low edge when `low`, else the high one.
int frameedge(int size, int centre, bool low) {
  const long double half = size * 0.5L;
  if (size % 2 == 0) return low ? static_cast<int>(-half + centre - 1) : static_cast<int>(half + centre);
  return low ? static_cast<int>(-half + centre) : static_cast<int>(half + centre + 1);
}

}  // namespace

table::~table() = default;

void table::Draw(MAS::Bitmap& canvas) {
  if (rightmousedown) {
    const MAS::Point p = GetParent()->GetMousePos();
    toffx = p.x - startx;
    toffy = p.y - starty;
  }
  if (paintmode)
    drawsinglebitmap(canvas);
  else
    drawanimation(canvas);
}

void table::drawanimation(MAS::Bitmap& canvas) {
  const FrameView view{getbgcolor(), crosshair(), drawlastframe(), gettransparency(),
                       true,         exrange.x1,  exrange.y1,      exrange.x2,
                       exrange.y2};
  composezoomedframe(canvas, comp_, composer_, tile, tiles, frame, zoom, offx + toffx, offy + toffy, view, selected());
  drawjointoverlay(canvas, frame, zoom, offx + toffx, offy + toffy, selected());
}

void table::drawsinglebitmap(MAS::Bitmap& canvas) {
  MAS::Bitmap comp(kWidth, kHeight);
  const int background = getbgcolor();
  const int originx = kWidth / 2 + originshiftx(), originy = kHeight / 2 + originshifty();
  comp.Clear(background);
  if (crosshair()) drawcrosshair(comp, originx, originy);
  const int s = selected();
  if (tiles > 0 && s >= 0 && tile[s]->hasbitmap) {
    const Tile& picture = *tile[s];
    const int w = picture.w(), h = picture.h();
    comp.Rect(originshiftx() + frameedge(w, kWidth / 2, true), originshifty() + frameedge(h, kHeight / 2, true),
              originshiftx() + frameedge(w, kWidth / 2, false), originshifty() + frameedge(h, kHeight / 2, false),
              makecol(0, 255, 0));
    const int x = originx - w / 2, y = originy - h / 2;
    picture.Draw(comp, x, y);
    // The next tool used refits a layer of another size, as part of its step.
    const bool layerfits = paintlayerfits(picture);
    if (layerfits) drawlayer.Draw(comp, x, y);
    PaintTool& tool = chosentool();
    tool.drawover(comp, picture, x, y, false, background);
    // Marked cells show as they will once merged: transparent.
    if (layerfits && pinkmap.w == w && pinkmap.h == h) pinkmap.draw(&comp, x, y, background);
    tool.drawover(comp, picture, x, y, true, background);
  }
  const ZoomSource z = zoomsource(zoom);
  comp.StretchBlit(canvas, z.x, z.y, z.w, z.h, 0, 0, kWidth, kHeight);
  if (tiles > 0 && s >= 0 && tile[s]->hasbitmap)
    chosentool().drawzoomed(canvas, *tile[s], originx - tile[s]->w() / 2 - z.x, originy - tile[s]->h() / 2 - z.y, zoom);
}

std::size_t table::keptbytes() const {
  const int bytesperpixel = comp_ ? (bitmap_color_depth(comp_) + 7) / 8 : 0;
  return composer_.bytes() + static_cast<std::size_t>(comp_.w()) * comp_.h() * bytesperpixel;
}

void table::MsgGotmouse() {
  MAS::Widget::MsgGotmouse();
  SetCursor(MAS::MOUSE_CROSSHAIR);
}

void table::MsgLostmouse() {
  MAS::Widget::MsgLostmouse();
  SetCursor(MAS::MOUSE_NORMAL);
}
