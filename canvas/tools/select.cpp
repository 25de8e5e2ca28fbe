/*
 * Keeps a marked area and a floating piece, and turns pointer ticks and keys into changes of them.
 * A press chooses between moving the piece and marking an area, and the ticks after it follow that
 * choice until the release. The piece stays out of the document until putdown draws it on the
 * paint layer. Marking anew, copying, cutting, clearing, pasting and leaving the tool run putdown
 * before they act, so they find the piece already painted.
 */
#include "canvas/tools/select.h"

#include <allegro.h>

#include <algorithm>
#include <memory>
#include <string>

#include "canvas/paint.h"
#include "canvas/stencil.h"
#include "canvas/table.h"
#include "canvas/view.h"
#include "document/document.h"
#include "document/message.h"
#include "document/pinkmap.h"
#include "document/selection.h"
#include "document/session.h"
#include "kit/driver.h"
#include "kit/pictures/picture_file.h"
#include "sprite/mask_color.h"

namespace {

// An 8-bit bitmap of the piece's size, nonzero where the piece's pixel is
// not the mask colour.
std::unique_ptr<BITMAP, Stencil::Free> coveringpixels(const MAS::Bitmap& piece) {
  std::unique_ptr<BITMAP, Stencil::Free> covering(create_bitmap_ex(8, piece.w(), piece.h()));
  if (!covering) return covering;
  // Every cell is written here, so the new bitmap needs no clearing first.
  for (int y = 0; y < piece.h(); ++y)
    for (int x = 0; x < piece.w(); ++x) covering->line[y][x] = !ismaskcolor(piece.GetPixel(x, y));
  return covering;
}

// The selected object's picture in single-bitmap mode; null for none.
Tile* pictureselected() {
  const int s = selected();
  return paintmode && s >= 0 && tile[s]->hasbitmap ? tile[s] : nullptr;
}

// A rectangle's outline in dashes of black and white, which show on any
// picture.
void dashedrect(MAS::Bitmap& canvas, int x1, int y1, int x2, int y2) {
  const int black = makecol(0, 0, 0), white = makecol(255, 255, 255);
  int step = 0;
  // The count runs on through all four sides, so the dashes turn the corners unbroken: steps 0 to
  // 3 are black, 4 to 7 white, 8 to 11 black again.
  auto dash = [&](int x, int y) { putpixel(canvas, x, y, (step++ / 4) % 2 ? white : black); };
  // Each side leaves its end corner to the next side, so a corner is not counted twice.
  for (int x = x1; x < x2; ++x) dash(x, y1);
  for (int y = y1; y < y2; ++y) dash(x2, y);
  for (int x = x2; x > x1; --x) dash(x, y2);
  for (int y = y2; y > y1; --y) dash(x1, y);
  canvas.Changed();
}

}  // namespace

void SelectTool::press(table&, const ToolPointer& p) {
  if (!p.picture) return;
  if (selection_.floating() && selection_.piecerect().contains(p.at.x, p.at.y)) {
    drag_ = Drag::MOVING;
    // Keeping the grabbed pixel's offset stops the piece from jumping to the pointer: a press at
    // (12, 9) on a piece at (10, 5) stores (2, 4), and a drag to (20, 9) then puts the piece at
    // (18, 5).
    anchor_ = {p.at.x - selection_.piecex, p.at.y - selection_.piecey};
  } else {
    putdown();
    drag_ = Drag::MARKING;
    anchor_ = p.at;
  }
}

void SelectTool::follow(table& canvas, const ToolPointer& p) {
  if (!p.picture || drag_ == Drag::NONE) return;
  if (drag_ == Drag::MOVING) {
    selection_.piecex = p.at.x - anchor_.x;
    selection_.piecey = p.at.y - anchor_.y;
  } else if (p.at.x == anchor_.x && p.at.y == anchor_.y) {
    // The tick of the press already comes through here with the pointer on the anchor, so an older
    // area goes at once.
    selection_.area.reset();
  } else {
    selection_.area = rectbetween(anchor_.x, anchor_.y, p.at.x, p.at.y, p.picture->w(), p.picture->h());
  }
  canvas.Redraw();
}

void SelectTool::drag(table& canvas, const ToolPointer& p) { follow(canvas, p); }

void SelectTool::release(table& canvas, const ToolPointer& p) {
  // The pointer may have moved since the last drag tick, so the release position is followed too.
  follow(canvas, p);
  if (p.picture) drag_ = Drag::NONE;
}

void SelectTool::leave() {
  // putdown marks the part the piece covered, so the area has to be dropped after it.
  putdown();
  selection_.area.reset();
}

// Only the part over the picture shows: the rest is cut off when it is put
// down.
void SelectTool::drawover(MAS::Bitmap& comp, const Tile& picture, int x, int y, bool overmask, int) {
  // Drawn under the pink mask, the piece would be hidden by marked cells that putting it down will
  // unmark.
  if (!overmask || !selection_.floating()) return;
  // Allegro's clip corners are inclusive, hence the - 1.
  set_clip_rect(comp, x, y, x + picture.w() - 1, y + picture.h() - 1);
  selection_.piece.Draw(comp, x + selection_.piecex, y + selection_.piecey);
  // A clip left in place would cut off later drawing on the composition.
  set_clip_rect(comp, 0, 0, comp.w() - 1, comp.h() - 1);
}

// One pixel thin at any zoom, just outside the pixels it surrounds.
void SelectTool::drawzoomed(MAS::Bitmap& canvas, const Tile& picture, int x, int y, int zoom) {
  std::optional<PictureRect> r = selection_.floating() ? std::optional<PictureRect>(selection_.piecerect())
                                                       : selection_.areawithin(picture.w(), picture.h());
  if (!r) return;
  // With x = 10, zoom 4 and columns 2 to 5, the outline runs from 47 to 64, around the canvas
  // pixels 48 to 63.
  dashedrect(canvas, (x + r->x1) * zoom - 1, (y + r->y1) * zoom - 1, (x + r->x2 + 1) * zoom, (y + r->y2 + 1) * zoom);
}

bool SelectTool::key(table& canvas, const MAS::Key& key) {
  if (key.shifts & KB_CTRL_FLAG) {
    switch (key.scancode) {
      case KEY_C: copy(); return true;
      case KEY_X:
        if (std::optional<PictureRect> area = markedarea()) {
          // The copy comes first because it reads the paint that clear wipes.
          copy();
          clear(*area, "cut");
        }
        break;
      case KEY_V: paste(); break;
      default: return false;
    }
  } else if (key.scancode == KEY_DEL && (selection_.floating() || selection_.area)) {
    // Deleting a floating piece makes two steps: markedarea puts it down as "paste", then the area
    // it covered is cleared.
    if (std::optional<PictureRect> area = markedarea()) clear(*area, "delete selection");
  } else if ((key.scancode == KEY_ENTER || key.scancode == KEY_ENTER_PAD) && selection_.floating()) {
    putdown();
  } else if (key.scancode == KEY_ESC && (selection_.floating() || selection_.area)) {
    // The piece is destroyed without putdown, so the paint layer and the pink mask stay as they
    // were.
    selection_.piece.Destroy();
    selection_.area.reset();
  } else {
    return false;
  }
  canvas.Redraw();
  return true;
}

void SelectTool::putdown() {
  if (!selection_.floating()) return;
  const int s = selected();
  if (s >= 0 && tile[s]->hasbitmap) {
    const int w = tile[s]->w(), h = tile[s]->h();
    // The step opens before the layer is refitted, so that undoing it covers the refit as well.
    Change change("paste");
    fitpaintlayer(w, h);
    selection_.piece.Draw(drawlayer, selection_.piecex, selection_.piecey);
    if (auto covering = coveringpixels(selection_.piece))
      pinkmap.mark(covering.get(), selection_.piecex, selection_.piecey, 0);
    const PictureRect r = selection_.piecerect();
    selection_.area = rectbetween(r.x1, r.y1, r.x2, r.y2, w, h);
  }
  // With no picture selected the piece is dropped unpainted; either way none is left after the
  // call.
  selection_.piece.Destroy();
}

std::optional<PictureRect> SelectTool::markedarea() {
  const Tile* picture = pictureselected();
  if (!picture) return std::nullopt;
  // putdown may replace the area, so the area is read only afterwards.
  putdown();
  return selection_.areawithin(picture->w(), picture->h());
}

void SelectTool::copy() {
  const std::optional<PictureRect> area = markedarea();
  if (!area) return;
  const Tile& picture = *tile[selected()];
  // Both corners belong to the area: columns 3 to 7 are five pixels wide.
  MAS::Bitmap shown(area->x2 - area->x1 + 1, area->y2 - area->y1 + 1);
  if (!shown) return;
  picture.Blit(shown, area->x1, area->y1, 0, 0, shown.w(), shown.h());
  // The layer is shifted so that the area's corner lands at (0, 0), and its mask-coloured pixels
  // let the picture through. A layer of another size does not line up with the picture and is left
  // out.
  if (paintlayerfits(picture)) drawlayer.Draw(shown, -area->x1, -area->y1);
  const std::string png = MAS::EncodePng(shown);
  if (!png.empty()) MAS::CurrentDriver().SetClipboardImage(png);
}

void SelectTool::clear(const PictureRect& area, const char* name) {
  Change change(name);
  const Tile& picture = *tile[selected()];
  fitpaintlayer(picture.w(), picture.h());
  drawlayer.Rectfill(area.x1, area.y1, area.x2, area.y2, maskcolor());
  Stencil whole = stencilbetween(area.x1, area.y1, area.x2, area.y2, picture.w(), picture.h());
  if (!whole) return;
  // stencilbetween covers nothing by itself; filling it with 1 covers the whole area.
  clear_to_color(whole.cells.get(), 1);
  pinkmap.mark(whole.cells.get(), whole.x, whole.y, 1);
}

void SelectTool::paste() {
  const Tile* picture = pictureselected();
  if (!picture) return;
  const MAS::ClipboardPicture asked = MAS::CurrentDriver().AskClipboardPicture();
  using Result = MAS::ClipboardPicture::Result;
  switch (asked.result) {
    case Result::PICTURE:
      break;
    case Result::CANCELLED:
      return;
    case Result::NO_PICTURE:
      showmessage("Paste", "The clipboard holds no picture.");
      return;
    case Result::TOO_LARGE:
      showmessage("Paste", "The clipboard's picture cannot be read:", "picture too large");
      return;
    case Result::NO_ANSWER:
      showmessage("Paste", "The program that holds the clipboard", "did not send its picture in time.");
      return;
  }
  const std::string& png = asked.png;
  MAS::DecodedPicture decoded = MAS::DecodePicture(reinterpret_cast<const unsigned char*>(png.data()), png.size());
  if (!decoded.bitmap) {
    showmessage("Paste", "The clipboard's picture cannot be read:", decoded.failure);
    return;
  }
  MAS::Bitmap whole;
  whole.Adopt(decoded.bitmap);
  // An older piece goes down only once the new picture is decoded, so a failed paste leaves it
  // floating. It must go before Create, which reuses the same bitmap, and before the area is read,
  // so that the new piece lands at the old one's visible corner.
  putdown();
  const std::optional<PictureRect> area = selection_.areawithin(picture->w(), picture->h());
  MAS::Bitmap& piece = selection_.piece;
  // A 500 x 40 clipboard picture pasted on a 64 x 64 one becomes a 64 x 40 piece, cut on the
  // right.
  piece.Create(std::min(whole.w(), picture->w()), std::min(whole.h(), picture->h()));
  whole.Blit(piece, 0, 0, 0, 0, piece.w(), piece.h());
  selection_.piecex = area ? area->x1 : 0;
  selection_.piecey = area ? area->y1 : 0;
  // Presses go only to the chosen tool, so Select must be chosen before the piece can be dragged.
  choosetool(Tool::SELECT);
}
