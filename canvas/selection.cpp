#include "canvas/selection.h"

#include <allegro.h>

#include <algorithm>
#include <memory>

#include "canvas/paint.h"
#include "canvas/stencil.h"
#include "document/document.h"
#include "document/history.h"
#include "document/pinkmap.h"
#include "document/selection.h"
#include "kit/pictures/picture_file.h"
#include "sprite/mask_color.h"

namespace {

// An 8-bit bitmap of the piece's size, nonzero where the piece's pixel is
// not the mask colour.
std::unique_ptr<BITMAP, Stencil::Free> coveringpixels(const MAS::Bitmap& piece) {
  std::unique_ptr<BITMAP, Stencil::Free> covering(create_bitmap_ex(8, piece.w(), piece.h()));
  if (!covering) return covering;
  for (int y = 0; y < piece.h(); ++y)
    for (int x = 0; x < piece.w(); ++x) covering->line[y][x] = !ismaskcolor(piece.GetPixel(x, y));
  return covering;
}

}  // namespace

std::optional<PictureRect> rectbetween(int x1, int y1, int x2, int y2, int w, int h) {
  const PictureRect r{std::max(0, std::min(x1, x2)), std::max(0, std::min(y1, y2)), std::min(w - 1, std::max(x1, x2)),
                      std::min(h - 1, std::max(y1, y2))};
  if (r.x1 > r.x2 || r.y1 > r.y2) return std::nullopt;
  return r;
}

std::optional<PictureRect> Selection::areawithin(int w, int h) const {
  if (!area) return std::nullopt;
  return rectbetween(area->x1, area->y1, area->x2, area->y2, w, h);
}

PictureRect Selection::piecerect() const {
  return {piecex, piecey, piecex + piece.w() - 1, piecey + piece.h() - 1};
}

void putdownpiece(Selection& selection) {
  if (!selection.floating()) return;
  const int s = selected();
  if (s >= 0 && tile[s]->hasbitmap) {
    const int w = tile[s]->w(), h = tile[s]->h();
    Change change("paste");
    fitpaintlayer(w, h);
    selection.piece.Draw(drawlayer, selection.piecex, selection.piecey);
    if (auto covering = coveringpixels(selection.piece)) pinkmap.mark(covering.get(), selection.piecex, selection.piecey, 0);
    const PictureRect r = selection.piecerect();
    selection.area = rectbetween(r.x1, r.y1, r.x2, r.y2, w, h);
  }
  selection.piece.Destroy();
}

std::string areapng(const PictureRect& area) {
  const Tile& picture = *tile[selected()];
  MAS::Bitmap shown(area.x2 - area.x1 + 1, area.y2 - area.y1 + 1);
  if (!shown) return "";
  picture.Blit(shown, area.x1, area.y1, 0, 0, shown.w(), shown.h());
  if (paintlayerfits(picture)) drawlayer.Draw(shown, -area.x1, -area.y1);
  return MAS::EncodePng(shown);
}

void cleararea(const PictureRect& area) {
  const Tile& picture = *tile[selected()];
  fitpaintlayer(picture.w(), picture.h());
  drawlayer.Rectfill(area.x1, area.y1, area.x2, area.y2, maskcolor());
  Stencil whole = stencilbetween(area.x1, area.y1, area.x2, area.y2, picture.w(), picture.h());
  if (!whole) return;
  clear_to_color(whole.cells.get(), 1);
  pinkmap.mark(whole.cells.get(), whole.x, whole.y, 1);
}
