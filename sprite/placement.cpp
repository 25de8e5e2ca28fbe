#include "sprite/placement.h"

#include <allegro.h>

#include <cmath>

#include "sprite/mask_color.h"

bool isdrawn(const Tile& t, int frame) { return t.hasbitmap && t && t.visible[frame] != 0; }

Placement placement(const Tile& t, int frame) {
  const int w = t.w(), h = t.h();
  // Summed in 64 bits: an int would overflow for a long thin picture.
  const long long sum = static_cast<long long>(w) * w + static_cast<long long>(h) * h;
  const int side = static_cast<int>(std::sqrt(static_cast<long double>(sum)));
  const long double s = static_cast<long double>(t.stretch[frame]) / 100;
  Placement p;
  p.side = side;
  p.width = static_cast<int>(side * s);
  p.height = static_cast<int>(side * s);
  // The square's width serves for both offsets: it is square.
  p.left = static_cast<int>(t.x[frame] - side * 0.5L * s);
  p.top = static_cast<int>(t.y[frame] - side * 0.5L * s);
  return p;
}

bool rotationsquare(MAS::Bitmap& square, const Tile& t, int frame) {
  if (!newrotationsquare(square, t, frame)) return false;
  drawrotationpart(square, t, frame, 0, 0, square.w() - 1, square.h() - 1);
  return true;
}

bool newrotationsquare(MAS::Bitmap& square, const Tile& t, int frame) {
  const int side = placement(t, frame).side;
  square.Create(side, side);
  return static_cast<bool>(square);
}

// Allegro's rotation keeps to the clipping rectangle and works out each
// pixel inside it as it would without one, at a cost that follows the
// rectangle's size.
void drawrotationpart(MAS::Bitmap& square, const Tile& t, int frame, int x1, int y1, int x2, int y2) {
  set_clip_rect(square.bmp(), x1, y1, x2, y2);
  square.Clear(maskcolor());
  const int x = square.w() / 2 - t.w() / 2, y = square.h() / 2 - t.h() / 2;
  if (t.flip[frame])
    t.DrawRotatedFlipped(square, x, y, t.angle[frame]);
  else
    t.DrawRotated(square, x, y, t.angle[frame]);
  set_clip_rect(square.bmp(), 0, 0, square.w() - 1, square.h() - 1);
}

bool placeobject(MAS::Bitmap& target, const Tile& t, int frame, int originx, int originy) {
  const Placement p = placement(t, frame);
  MAS::Bitmap square;
  if (!rotationsquare(square, t, frame)) return false;
  square.DrawStretched(target, originx + p.left, originy + p.top, p.width, p.height);
  return true;
}
