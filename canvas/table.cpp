#include "canvas/table.h"

#include <allegro.h>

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

// A rectangle's outline in dashes of black and white, which show on any
// picture.
void dashedrect(MAS::Bitmap& canvas, int x1, int y1, int x2, int y2) {
  const int black = makecol(0, 0, 0), white = makecol(255, 255, 255);
  int step = 0;
  auto dash = [&](int x, int y) { putpixel(canvas, x, y, (step++ / 4) % 2 ? white : black); };
  for (int x = x1; x < x2; ++x) dash(x, y1);
  for (int y = y1; y < y2; ++y) dash(x2, y);
  for (int x = x2; x > x1; --x) dash(x, y2);
  for (int y = y2; y > y1; --y) dash(x1, y);
  canvas.Changed();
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
    drawshapedrag(comp, x, y, false, background);
    // Marked cells show as they will once merged: transparent.
    if (layerfits && pinkmap.w == w && pinkmap.h == h) pinkmap.draw(&comp, x, y, background);
    drawshapedrag(comp, x, y, true, background);
    drawpiece(comp, x, y);
  }
  const ZoomSource z = zoomsource(zoom);
  comp.StretchBlit(canvas, z.x, z.y, z.w, z.h, 0, 0, kWidth, kHeight);
  if (tiles > 0 && s >= 0 && tile[s]->hasbitmap)
    drawselectionoutline(canvas, originx - tile[s]->w() / 2 - z.x, originy - tile[s]->h() / 2 - z.y);
}

void table::drawshapedrag(MAS::Bitmap& comp, int x, int y, bool overmask, int background) {
  if (!shape_ || ismaskcolor(session.paint.color) != overmask) return;
  const Tile& picture = *tile[selected()];
  drawstencil(comp, shapestencil(*shape_, picture.w(), picture.h()), x, y, overmask ? background : session.paint.color);
}

// Only the part over the picture shows: the rest is cut off when it is put
// down.
void table::drawpiece(MAS::Bitmap& comp, int x, int y) {
  if (!selection.floating()) return;
  const Tile& picture = *tile[selected()];
  set_clip_rect(comp, x, y, x + picture.w() - 1, y + picture.h() - 1);
  selection.piece.Draw(comp, x + selection.piecex, y + selection.piecey);
  set_clip_rect(comp, 0, 0, comp.w() - 1, comp.h() - 1);
}

// Drawn after the zoom, one pixel thin at any zoom, just outside the pixels
// it surrounds.
void table::drawselectionoutline(MAS::Bitmap& canvas, int x, int y) {
  const Tile& picture = *tile[selected()];
  std::optional<PictureRect> r =
      selection.floating() ? std::optional<PictureRect>(selection.piecerect()) : selection.areawithin(picture.w(), picture.h());
  if (!r) return;
  dashedrect(canvas, (x + r->x1) * zoom - 1, (y + r->y1) * zoom - 1, (x + r->x2 + 1) * zoom, (y + r->y2 + 1) * zoom);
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
