// The canvas routes the left button to the chosen paint tool
// (canvas/tools/): a press that began inside it, the drag while the button
// is held, and the release.
#include <allegro.h>

#include "canvas/paint.h"
#include "canvas/table.h"
#include "document/document.h"
#include "document/selection.h"
#include "kit/dialog.h"

PaintTool& table::chosentool() {
  // In the order of Tool.
  PaintTool* tools[] = {&pen_, &line_, &rectangle_, &ellipse_, &fill_, &select_};
  return *tools[static_cast<int>(tool())];
}

void table::worktool(bool left, bool start) {
  PaintTool& chosen = chosentool();
  // A drag of another tool ends with a change of tool, and paints nothing.
  if (worked_ && worked_ != &chosen) worked_->leave();
  worked_ = &chosen;
  const int s = selected();
  const Tile* picture = s >= 0 && tile[s]->hasbitmap ? tile[s] : nullptr;
  const ToolPointer p{picture, picture ? picturepoint(picture->w(), picture->h()) : MAS::Point{}, pointerinside(),
                      (GetParent()->GetMouse().shifts & KB_SHIFT_FLAG) != 0};
  if (start) chosen.press(*this, p);
  if (left) chosen.drag(*this, p);
  else if (held_) chosen.release(*this, p);
  held_ = left;
}
