/*
 * Draws a dialog's frame and lets the user move, resize and close it by the mouse. MsgLPress
 * decides what was grabbed and stores the pointer and size at that moment; MsgMousemove acts on
 * grab_ until MsgLRelease or MsgLostcapture ends it through EndGrab. Moves and resizes go through
 * Reshape, which also repaints the area left behind. The close box closes the window on release,
 * not on the press.
 */
#include "kit/window.h"

#include <allegro.h>

#include <algorithm>

#include "kit/install.h"
#include "kit/skin.h"

namespace MAS {

namespace {

constexpr int kCloseBoxSize = 14;
constexpr int kCornerSize = 12;  // the grip of a resizable window

}  // namespace

// A coordinate still at KEEP means the window was never placed.
Window::Window() {
  Setup(KEEP, KEEP, 0, 0, 0, W_RESIZABLE);
  SetClientSize(200, 100);
}

void Window::SetMinSize(int w, int h) {
  min_w_ = w;
  min_h_ = h;
}

void Window::BeforePopup(int& x, int& y) {
  Dialog::BeforePopup(x, y);
  // Each axis is centred by itself, so a window given just an x is still centred vertically. On a
  // screen 640 wide, a window of 210 goes to 215.
  if (x == KEEP && this->x() == KEEP) x = (ScreenWidth() - w()) / 2;
  if (y == KEEP && this->y() == KEEP) y = (ScreenHeight() - h()) / 2;
}

bool Window::InCloseBox(Point p) const {
  // In a window 210 wide the box covers columns 191 to 204 and rows 3 to 16, the same square that
  // DrawCloseBox paints.
  int left = w() - kBorder - kCloseBoxSize;
  int top = (kTitleHeight - kCloseBoxSize) / 2;
  return p.x >= left && p.x < left + kCloseBoxSize && p.y >= top && p.y < top + kCloseBoxSize;
}

bool Window::InCorner(Point p) const {
  return HasFlag(W_RESIZABLE) && p.x >= w() - kCornerSize && p.x < w() && p.y >= h() - kCornerSize && p.y < h();
}

void Window::Reshape(int x, int y, int w, int h) {
  // A pointer move that changes nothing, as when a drag is held at the smallest size, costs no
  // repaint.
  if (x == this->x() && y == this->y() && w == this->w() && h == this->h()) return;
  // Copied because Shape overwrites them and the old area must still be invalidated afterwards.
  int old_x = this->x(), old_y = this->y(), old_w = this->w(), old_h = this->h();
  Shape(x, y, w, h);
  Invalidate(old_x, old_y, old_w, old_h);
}

// The window gets the presses on its frame; its children take the others.
void Window::MsgLPress() {
  Dialog::MsgLPress();
  Point p = MousePos();
  grab_at_ = p;
  grab_w_ = w();
  grab_h_ = h();
  // Tested before the title bar, which contains the close box and would otherwise take its
  // presses.
  if (InCloseBox(p)) {
    grab_ = Grab::CLOSE_BOX;
    close_press_.Begin(true);
    Redraw();
  } else if (InCorner(p)) {
    grab_ = Grab::CORNER;
    SetCursor(MOUSE_SIZE);
  } else if (p.y < kTitleHeight) {
    grab_ = Grab::TITLE;
    SetCursor(MOUSE_MOVE);
  }
}

void Window::MsgMousemove(Point p) {
  Dialog::MsgMousemove(p);
  switch (grab_) {
    case Grab::TITLE:
      // The point is relative to the window, which moves along. Grabbed at 30 with the pointer now
      // at 35, the window goes 5 to the right and the pointer is at 30 again, so grab_at_ stays
      // valid.
      Reshape(x() + p.x - grab_at_.x, y() + p.y - grab_at_.y, w(), h());
      break;
    case Grab::CORNER:
      // The top-left corner stays put here, so the size is worked out from the one at the press:
      // 200 wide, grabbed at 195 and dragged to 215, gives 220.
      Reshape(x(), y(), std::max(min_w_, grab_w_ + p.x - grab_at_.x), std::max(min_h_, grab_h_ + p.y - grab_at_.y));
      break;
    case Grab::CLOSE_BOX: {
      bool was_down = close_press_.Down();
      close_press_.Track(InCloseBox(p));
      if (was_down != close_press_.Down()) Redraw();
      break;
    }
    case Grab::NONE:
      break;
  }
}

void Window::MsgLRelease() {
  Dialog::MsgLRelease();
  // Must be asked before EndGrab, which cancels the press and clears grab_.
  bool close_clicked = grab_ == Grab::CLOSE_BOX && close_press_.Release(InCloseBox(MousePos()));
  EndGrab();
  // Comes last, so the window holds no grab by the time it closes.
  if (close_clicked) Close();
}

void Window::MsgLostcapture() {
  Dialog::MsgLostcapture();
  EndGrab();
}

void Window::EndGrab() {
  if (grab_ == Grab::TITLE || grab_ == Grab::CORNER) SetCursor(MOUSE_NORMAL);
  if (grab_ == Grab::CLOSE_BOX) {
    // After a lost capture the box may still look pushed; cancelling and repainting raises it.
    close_press_.Cancel();
    Redraw();
  }
  grab_ = Grab::NONE;
}

void Window::Draw(Bitmap& canvas) {
  const Skin& s = skin();
  int right = w() - 1, bottom = h() - 1;
  canvas.Rectfill(0, 0, right, bottom, s.face);
  canvas.Rect(0, 0, right, bottom, s.shadow);
  canvas.Hline(1, 1, right - 1, s.light);
  canvas.Vline(1, 1, bottom - 1, s.light);
  canvas.Rect(kBorder - 1, kTitleHeight - 1, right - kBorder + 1, bottom - kBorder + 1, s.shadow);

  canvas.Rectfill(2, 2, right - 2, kTitleHeight - 3, s.title);
  int text_right = w() - kBorder - kCloseBoxSize - 3;
  // A long title is cut short of the close box: at a width of 210 the last column is 188 and the
  // box starts at 191. The clip is opened again below, or the box and the grip would be cut off
  // too.
  set_clip_rect(canvas, 2, 2, text_right, kTitleHeight - 3);
  s.font.Draw(canvas, GetTitle(), kBorder + 1, (kTitleHeight - 1 - s.font.Height()) / 2, s.title_text);
  set_clip_rect(canvas, 0, 0, right, bottom);
  DrawCloseBox(canvas);

  if (HasFlag(W_RESIZABLE)) {
    // Draws three diagonals, 3, 6 and 9 pixels from the corner.
    for (int i = 3; i < kCornerSize; i += 3) canvas.Line(right - i, bottom - 1, right - 1, bottom - i, s.shadow);
  }
}

void Window::DrawCloseBox(Bitmap& canvas) const {
  const Skin& s = skin();
  int left = w() - kBorder - kCloseBoxSize, top = (kTitleHeight - kCloseBoxSize) / 2;
  int right = left + kCloseBoxSize - 1, bottom = top + kCloseBoxSize - 1;
  bool down = close_press_.Down();
  canvas.Rectfill(left, top, right, bottom, s.face);
  canvas.Hline(left, top, right, down ? s.shadow : s.light);
  canvas.Vline(left, top, bottom, down ? s.shadow : s.light);
  canvas.Hline(left, bottom, right, down ? s.light : s.shadow);
  canvas.Vline(right, top, bottom, down ? s.light : s.shadow);
  // The cross moves one pixel down and right as the light and dark edges swap, so the box looks
  // pushed in.
  int shift = down ? 1 : 0;
  canvas.Line(left + 4 + shift, top + 4 + shift, right - 4 + shift, bottom - 4 + shift, s.text);
  canvas.Line(left + 4 + shift, bottom - 4 + shift, right - 4 + shift, top + 4 + shift, s.text);
}

}  // namespace MAS
