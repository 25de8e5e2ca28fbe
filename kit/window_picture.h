// The picture a magnified window shows, kept by the real driver: the kit's
// composed screen with the cursor drawn over it at the pointer, each pixel a
// square of `scale` pixels a side. It is brought up to date part by part and
// tells which parts of it changed, so that only those go to the display: at
// a larger scale the window has several times the pixels, and an idle
// program whose pointer moves must not send them all.
#pragma once

#include <vector>

#include "kit/rect.h"

struct BITMAP;

namespace MAS {

struct Cursor;

class WindowPicture {
 public:
  WindowPicture() = default;
  ~WindowPicture();
  WindowPicture(const WindowPicture&) = delete;
  WindowPicture& operator=(const WindowPicture&) = delete;

  // For a screen of w x h pixels at the current colour depth, black; false
  // when there is no memory for it.
  bool Create(int w, int h, int scale);
  void Destroy();
  // The same picture `scale` times as large; false when there is no memory
  // for it, and the scale stays as it was.
  bool SetScale(int scale);
  int Scale() const { return scale_; }

  // Takes the changed parts of `composed` (a screen of the picture's size)
  // and the cursor, if any, with its hot spot at x, y on the screen. Returns
  // the parts of the picture that changed, in its own pixels.
  std::vector<Rect> Update(BITMAP* composed, const std::vector<Rect>& changed, const Cursor* cursor, int x, int y);
  // The whole picture, scale times the screen's size.
  BITMAP* Shown() const;

 private:
  int scale_ = 1;
  BITMAP* frame_ = nullptr;      // the composed screen with the cursor on it
  BITMAP* magnified_ = nullptr;  // the frame magnified, above scale 1
  Rect cursor_drawn_;            // the part of the frame the cursor covers
};

}  // namespace MAS
