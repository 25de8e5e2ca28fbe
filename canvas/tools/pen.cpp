#include "canvas/tools/pen.h"

#include "canvas/paint.h"
#include "canvas/table.h"
#include "document/pinkmap.h"
#include "document/session.h"
#include "sprite/mask_color.h"

void PenTool::drag(table& canvas, const ToolPointer& p) {
  if (!p.inside || !p.picture) return;
  Change change("pen stroke", {&canvas});
  fitpaintlayer(p.picture->w(), p.picture->h());
  if (stroking_) {
    // The mask takes the same points as the paint: an eraser marks the
    // pixels under the pointer and no others.
    if (ismaskcolor(session.paint.color))
      pinkmap.Line(last_.x, last_.y, p.at.x, p.at.y);
    else
      drawlayer.Line(last_.x, last_.y, p.at.x, p.at.y, session.paint.color);
  }
  canvas.Redraw();
  last_ = p.at;
  stroking_ = true;
}

void PenTool::release(table&, const ToolPointer&) { stroking_ = false; }

void PenTool::leave() { stroking_ = false; }
