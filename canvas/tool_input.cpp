// The canvas's mouse for the paint tools after the Pen: a shape follows the
// drag and is drawn at the release, a fill takes the press, and the Select
// tool marks an area or moves the floating piece. Each release, fill or
// put-down is one undo step.
#include <allegro.h>

#include "canvas/flood_fill.h"
#include "canvas/paint.h"
#include "canvas/table.h"
#include "document/document.h"
#include "document/history.h"
#include "document/selection.h"
#include "kit/dialog.h"

void table::usetool(bool left, bool start) {
  const Tool chosen = tool();
  // A drag of another tool ends with a change of tool, and draws nothing.
  if (shape_ && shape_->tool != chosen) shape_.reset();
  switch (chosen) {
    case Tool::PEN: pen(left); break;
    case Tool::LINE:
    case Tool::RECTANGLE:
    case Tool::ELLIPSE: shapetool(left, start); break;
    case Tool::FILL: filltool(start); break;
    case Tool::SELECT: selecttool(left, start); break;
  }
}

// The canvas shows the shape while the button is held; the release draws
// it. Shift, as held at each tick, fills a rectangle or an ellipse.
void table::shapetool(bool left, bool start) {
  const int s = selected();
  if (s < 0 || !tile[s]->hasbitmap) {
    shape_.reset();
    return;
  }
  const int w = tile[s]->w(), h = tile[s]->h();
  const MAS::Point p = picturepoint(w, h);
  const bool filled = GetParent()->GetMouse().shifts & KB_SHIFT_FLAG;
  if (start) shape_ = ::Shape{tool(), filled, p.x, p.y, p.x, p.y};
  if (!shape_) return;
  shape_->x2 = p.x;
  shape_->y2 = p.y;
  shape_->filled = filled;
  Redraw();
  if (left) return;
  Change change(shapename(*shape_));
  fitpaintlayer(w, h);
  paintstencil(shapestencil(*shape_, w, h), session.paint.color);
  shape_.reset();
}

void table::filltool(bool start) {
  const int s = selected();
  if (!start || s < 0 || !tile[s]->hasbitmap) return;
  const int w = tile[s]->w(), h = tile[s]->h();
  const MAS::Point p = picturepoint(w, h);
  if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return;
  Change change("fill");
  fitpaintlayer(w, h);
  paintstencil(floodstencil(*tile[s], drawlayer, p.x, p.y), session.paint.color);
  Redraw();
}

// A press on the floating piece grabs it; a press anywhere else puts it
// down and marks a new area from there. A click that does not move marks
// nothing: it only drops the area.
void table::selecttool(bool left, bool start) {
  const int s = selected();
  if (s < 0 || !tile[s]->hasbitmap) return;
  const int w = tile[s]->w(), h = tile[s]->h();
  const MAS::Point p = picturepoint(w, h);
  if (start) {
    if (selection.floating() && selection.piecerect().contains(p.x, p.y)) {
      selectdrag_ = SelectDrag::MOVING;
      anchor_ = {p.x - selection.piecex, p.y - selection.piecey};
    } else {
      putdownpiece(selection);
      selectdrag_ = SelectDrag::MARKING;
      anchor_ = p;
    }
  }
  if (selectdrag_ == SelectDrag::NONE) return;
  if (selectdrag_ == SelectDrag::MOVING) {
    selection.piecex = p.x - anchor_.x;
    selection.piecey = p.y - anchor_.y;
  } else if (p.x == anchor_.x && p.y == anchor_.y) {
    selection.area.reset();
  } else {
    selection.area = rectbetween(anchor_.x, anchor_.y, p.x, p.y, w, h);
  }
  Redraw();
  if (!left) selectdrag_ = SelectDrag::NONE;
}
