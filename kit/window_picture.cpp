/*
 * Keeps the picture a window shows: the composed screen with the cursor on top, and an enlarged
 * copy when the scale is above 1. Create must succeed before SetScale or Update, which use frame_
 * unchecked. Update copies the changed parts, draws the cursor, enlarges what was touched and
 * returns those areas in shown pixels.
 */
#include "kit/window_picture.h"

#include <allegro.h>

#include "kit/cursor.h"
#include "kit/magnify.h"

namespace MAS {

// The real driver's picture lasts until the program ends, after Allegro's
// own exit when the program ends early: the bitmaps cannot be destroyed
// then, and the process's end takes them.
WindowPicture::~WindowPicture() {
  if (system_driver) Destroy();
}

bool WindowPicture::Create(int w, int h, int scale) {
  Destroy();
  if (!(frame_ = create_bitmap(w, h))) return false;
  clear_to_color(frame_, makecol(0, 0, 0));
  return SetScale(scale);
}

void WindowPicture::Destroy() {
  if (frame_) destroy_bitmap(frame_);
  if (magnified_) destroy_bitmap(magnified_);
  frame_ = magnified_ = nullptr;
  scale_ = 1;
  cursor_drawn_ = {};
}

bool WindowPicture::SetScale(int scale) {
  BITMAP* magnified = nullptr;
  if (scale > 1) {
    // Made before the old copy is freed, so a failure leaves the former picture and scale in
    // place.
    if (!(magnified = create_bitmap(frame_->w * scale, frame_->h * scale))) return false;
    Magnify(frame_, magnified, scale, {0, 0, frame_->w, frame_->h});
  }
  if (magnified_) destroy_bitmap(magnified_);
  magnified_ = magnified;
  scale_ = scale;
  return true;
}

std::vector<Rect> WindowPicture::Update(BITMAP* composed, const std::vector<Rect>& changed, const Cursor* cursor,
                                        int x, int y) {
  std::vector<Rect> parts = changed;
  parts.push_back(cursor_drawn_);  // what the cursor covered shows again
  for (const Rect& r : parts) blit(composed, frame_, r.x, r.y, r.x, r.y, r.w, r.h);
  // Forgotten once restored; without a cursor this time, the next update has nothing to put back.
  cursor_drawn_ = {};
  if (cursor) {
    cursor->Draw(frame_, x, y);
    const Rect drawn{x - cursor->hot_x, y - cursor->hot_y, cursor->shape.w(), cursor->shape.h()};
    // The cursor may hang over an edge: at x 0 with a hot spot of 2 it starts at -2, and just the
    // part inside is remembered.
    cursor_drawn_ = drawn.Intersect({0, 0, frame_->w, frame_->h});
    parts.push_back(cursor_drawn_);
  }
  const Rect whole{0, 0, frame_->w, frame_->h};
  std::vector<Rect> shown;
  for (const Rect& r : parts) {
    const Rect part = r.Intersect(whole);
    if (part.Empty()) continue;
    if (magnified_) Magnify(frame_, magnified_, scale_, part);
    // At a scale of 2, a part at 10, 5 of 16 by 16 is reported as 20, 10 of 32 by 32.
    shown.push_back({part.x * scale_, part.y * scale_, part.w * scale_, part.h * scale_});
  }
  return shown;
}

BITMAP* WindowPicture::Shown() const { return magnified_ ? magnified_ : frame_; }

}  // namespace MAS
