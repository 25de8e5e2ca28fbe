/*
 * Copy and cut first reduce the selection to a marked area within the selected picture, putting a
 * floating piece down on the way, and stop when none is marked. Paste goes the other way: the
 * clipboard's PNG is decoded, cropped and left as the floating piece. Area and piece live in the
 * canvas's one Selection, which these functions share. The two that alter the picture's pixels do
 * it inside a Change.
 */
#include "commands/selection_commands.h"

#include <algorithm>
#include <string>

#include "canvas/paint.h"
#include "canvas/selection.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/history.h"
#include "document/message.h"
#include "kit/driver.h"
#include "kit/pictures/picture_file.h"

namespace {

Selection& selection() { return dlg->canvas.selection; }

// The index is tested before it is used, as selected() is negative when no object is selected.
bool pictureselected() {
  const int s = selected();
  return paintmode && s >= 0 && tile[s]->hasbitmap;
}

// The marked area on the selected picture, after a floating piece is put
// down; nothing when none is marked.
std::optional<PictureRect> markedarea() {
  if (!pictureselected()) return std::nullopt;
  putdownpiece(selection());
  return selection().areawithin(tile[selected()]->w(), tile[selected()]->h());
}

}  // namespace

void copyselection() {
  if (std::optional<PictureRect> area = markedarea()) {
    const std::string png = areapng(*area);
    if (!png.empty()) MAS::CurrentDriver().SetClipboardImage(png);
  }
}

void cutselection() {
  std::optional<PictureRect> area = markedarea();
  if (!area) return;
  // Copying comes first, since the clearing below wipes the pixels it reads.
  copyselection();
  Change change("cut");
  cleararea(*area);
  dlg->canvas.Redraw();
}

void deleteselection() {
  std::optional<PictureRect> area = markedarea();
  if (!area) return;
  Change change("delete selection");
  cleararea(*area);
  dlg->canvas.Redraw();
}

void pasteclipboard() {
  if (!pictureselected()) return;
  const std::string png = MAS::CurrentDriver().ClipboardImage();
  if (png.empty()) {
    showmessage("Paste", "The clipboard holds no picture.");
    return;
  }
  MAS::DecodedPicture decoded = MAS::DecodePicture(reinterpret_cast<const unsigned char*>(png.data()), png.size());
  if (!decoded.bitmap) {
    showmessage("Paste", "The clipboard's picture cannot be read:", decoded.failure);
    return;
  }
  MAS::Bitmap whole;
  whole.Adopt(decoded.bitmap);
  // Reached only once the picture is decoded, so an unreadable clipboard leaves an earlier piece
  // floating. That piece must be put down before its bitmap is created anew below.
  putdownpiece(selection());
  const Tile& picture = *tile[selected()];
  const std::optional<PictureRect> area = selection().areawithin(picture.w(), picture.h());
  MAS::Bitmap& piece = selection().piece;
  // The smaller size wins on each axis: a 300 x 50 clipboard over a 100 x 80 picture gives a 100 x
  // 50 piece.
  piece.Create(std::min(whole.w(), picture.w()), std::min(whole.h(), picture.h()));
  whole.Blit(piece, 0, 0, 0, 0, piece.w(), piece.h());
  selection().piecex = area ? area->x1 : 0;
  selection().piecey = area ? area->y1 : 0;
  if (tool() != Tool::SELECT) {
    dlg->selectradio.Select();
    choosetool(Tool::SELECT);
  }
  dlg->canvas.Redraw();
}

void putdownselection() {
  putdownpiece(selection());
  dlg->canvas.Redraw();
}

void dropselection() {
  selection().piece.Destroy();
  selection().area.reset();
  dlg->canvas.Redraw();
}

bool hasselection() { return selection().floating() || selection().area.has_value(); }

bool hasfloatingpiece() { return selection().floating(); }
