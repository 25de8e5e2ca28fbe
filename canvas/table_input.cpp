// The canvas's mouse: it ignores the kit's press and release messages and
// polls the main window's mouse at every tick instead, so that a drag goes
// on whichever widget the pointer crosses. The wheel, which the kit hands
// to the widget under the pointer, zooms.
#include <allegro.h>

#include <cstdint>

#include "canvas/input_state.h"
#include "canvas/paint.h"
#include "canvas/table.h"
#include "canvas/view.h"
#include "document/document.h"
#include "document/history.h"
#include "document/open_rig.h"
#include "document/pinkmap.h"
#include "document/popup_state.h"
#include "document/selection.h"
#include "kit/dialog.h"
#include "sprite/mask_color.h"
#include "sprite/rigging.h"

namespace {

// What a pivot drag's gesture names as its control, apart from the canvas's
// moves, so that moving the pivot and then the object are two steps.
const char pivotdragging = 0;

}  // namespace

void table::MsgTick() {
  MAS::Widget::MsgTick();
  // The message takes this tick; the mouse is read afresh at the next one.
  if (!popupped && tellmasklost()) return;
  const int buttons = GetParent()->GetMouse().b;
  const bool left = buttons & 1, right = buttons & 2, middle = buttons & 4;
  if (setexrange) {
    drawexportrange(left);
    return;
  }
  pan(right);
  const bool pressed = !mousedown && left;
  if (pressed) {
    inside = pointerinside();
    pivotdrag_ = (GetParent()->GetMouse().shifts & KB_CTRL_FLAG) != 0;
  }
  mousedown = left;
  if (!released && !mousedown) released = true;
  // The click that closes a modal window, or picks a menu item over the
  // canvas, must not start a drag: it counts only once the button has been
  // seen up with no window or menu open.
  if (popupped || (menus && menus->Selected())) released = false;
  if (!paintmode && pivotdrag_) {
    dragpivot(left);
  } else if (!paintmode) {
    dragselected(left);
  } else if (!popupped) {
    pickcolor(middle);
    worktool(left, pressed && inside && released);
  }
}

void table::MsgWheel(int steps) {
  MAS::Widget::MsgWheel(steps);
  if (onwheel) onwheel(steps);
}

// The first left press anywhere in the window places the first corner, the
// second follows the pointer until the release.
void table::drawexportrange(bool left) {
  Change change("export rectangle", {this});
  if (!edgeset && left) {
    edgeset = true;
    const MAS::Point p = framepoint();
    exrange.x1 = p.x;
    exrange.y1 = p.y;
  }
  if (edgeset && left) {
    const MAS::Point p = framepoint();
    exrange.x2 = p.x;
    exrange.y2 = p.y;
    Redraw();
  }
  if (edgeset && !left) {
    edgeset = false;
    setexrange = false;
    if (onrangedrawn) onrangedrawn();
  }
}

// While the right button is held, Draw moves the view with the pointer;
// the release keeps where it went. A press on a widget whose right click
// opens a menu, or while a window or a menu is open, is theirs: the view
// stays until the button is let go.
void table::pan(bool right) {
  if (!right) rightreleased = true;
  else if (!rightmousedown && rightreleased && opensmenu()) rightreleased = false;
  if (right && rightreleased) {
    if (!rightmousedown) {
      rightmousedown = true;
      const MAS::Point p = GetParent()->GetMousePos();
      startx = p.x;
      starty = p.y;
    }
    Redraw();
  } else if (rightmousedown) {
    rightmousedown = false;
    offx += toffx;
    offy += toffy;
    toffx = toffy = 0;
    Redraw();
  }
}

bool table::opensmenu() const {
  if (popupped || (menus && menus->Selected())) return true;
  const MAS::Point p = GetParent()->GetMousePos();
  for (const MAS::Widget* w : menuowners)
    if (!w->Hidden() && w->Contains(p)) return true;
  return false;
}

// The object selected in the list goes where the pointer is, whatever lies
// under it; outside the canvas the drag waits for the pointer to come back.
void table::dragselected(bool left) {
  const int s = selected();
  if (!inside || !released || popupped || !left || !pointerinside() || s < 0) return;
  Change change("move " + selectedname(), {this, tile[s], frame});
  const MAS::Point p = framepoint();
  if (hasjoints()) {
    // Its own position changes, in its parent's frame of reference, and
    // everything hanging on it follows. A place no field can hold is not taken.
    rig([&](SpriteDocument& d) { return placepivot(d, s, frame, p.x, p.y); });
  } else {
    tile[s]->x[frame] = static_cast<int16_t>(p.x);
    tile[s]->y[frame] = static_cast<int16_t>(p.y);
  }
  Redraw();
}

// As a move, it waits while the pointer is outside the canvas.
void table::dragpivot(bool left) {
  const int s = selected();
  if (!inside || !released || popupped || !left || !pointerinside() || s < 0) return;
  Change change("pivot of " + selectedname(), {&pivotdragging, tile[s]});
  const MAS::Point p = framepoint();
  rig([&](SpriteDocument& d) {
    const std::optional<PicturePoint> pivot = picturepointat(d, s, frame, p.x, p.y);
    // A picture stretched to nothing has no point under the pointer.
    if (!pivot || *pivot == pivotof(d, s)) return std::string();
    return setpivot(d, s, *pivot);
  });
  Redraw();
}

// The colour under the pointer: the paint layer's, or where it holds no
// paint the picture's.
void table::pickcolor(bool middle) {
  const int s = selected();
  if (!middle || s < 0 || !tile[s]->hasbitmap) return;
  const MAS::Point p = picturepoint(tile[s]->w(), tile[s]->h());
  int c = paintlayerfits(*tile[s]) ? drawlayer.GetPixel(p.x, p.y) : maskcolor();
  if (ismaskcolor(c)) c = tile[s]->GetPixel(p.x, p.y);
  // Outside both bitmaps there is no colour to take: -1 is none.
  if (c == -1) return;
  session.paint.color = c;
}

MAS::Point table::pointer() const {
  const MAS::Point p = GetParent()->GetMousePos();
  return {p.x - x(), p.y - y()};
}

// The border pixels on the left and top do not count.
bool table::pointerinside() const {
  const MAS::Point p = pointer();
  return p.x > 0 && p.x < w() && p.y > 0 && p.y < h();
}

// The pan is divided by the zoom on its own, as Draw divides it.
MAS::Point table::framepoint() const {
  const MAS::Point p = pointer();
  return {(p.x - kWidth / 2) / zoom - (offx + toffx) / zoom, (p.y - kHeight / 2) / zoom - (offy + toffy) / zoom};
}

// A pan in progress is not taken into account.
MAS::Point table::picturepoint(int w, int h) const {
  const MAS::Point p = pointer();
  return {(p.x - offx - kWidth / 2) / zoom + w / 2, (p.y - offy - kHeight / 2) / zoom + h / 2};
}
