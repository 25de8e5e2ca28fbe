// Tweening: the frames between two key frames of an object take values
// that run from the first key frame's pose to the second's along an easing
// curve, so that a pose needs setting only where the motion turns.
//
// With t = (k - start) / (finish - start) for frame k and the easing e(t),
// x, y and stretch are a + (b - a) * e(t), and the angle goes a + d * e(t)
// along the shorter way round the 256 steps of a turn (d the difference
// taken in -127..128: half a turn goes forward), each rounded to the
// nearest integer, halves away from zero. The arithmetic is exact: e(t) is
// a fraction of integers, so a value that lies on a half rounds as a half
// (in doubles 0 + 45 * 0.7 is just under 31.5 and would round down).
#pragma once

#include "sprite/joints.h"
#include "sprite/tile.h"

enum Easing {
  EASE_LINEAR,  // t
  EASE_IN,      // t²: starts slowly
  EASE_OUT,     // 1 - (1 - t)²: ends slowly
  EASE_IN_OUT,  // 3t² - 2t³: starts and ends slowly
};

// The value in frame k of a run from `a` in frame `start` to `b` in frame
// `finish` (start < finish).
int tweenvalue(int a, int b, int k, int start, int finish, Easing easing);
// The same for an angle in 256ths of a turn; 0..255.
int tweenangle(int a, int b, int k, int start, int finish, Easing easing);

// Fills the frames strictly between `start` and `finish` from the object's
// poses in those two frames: x, y, stretch and angle eased, visible and flip
// as in `start`. The two frames and every other frame are left alone, and
// nothing is done when no frame lies between them or either lies outside
// 0..255.
void tween(Tile& t, int start, int finish, Easing easing);

// The own values (sprite/joints.h) in frame k of a run from `a` to `b`, the
// same way round and along the same easing, without rounding: a child's own
// angle, eased, keeps it turning about its own pivot. The flip is a's.
Pose tweenpose(const Pose& a, const Pose& b, int k, int start, int finish, Easing easing);
