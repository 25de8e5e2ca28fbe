/*
 * Turns key frame values into in-between ones by way of one exact fraction per frame. at() gives
 * that fraction from the frame's place in the run, then along() or around() scales it and rounds
 * once. tween() does so for a whole object, while tweenpose() divides the fraction in doubles and
 * leaves the results unrounded. Outside tween(), callers must keep start and finish apart, or the
 * denominator is zero.
 */
#include "sprite/tween.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// e(t) at t = n / m as num / den, with den > 0.
struct Fraction {
  int64_t num, den;
};

Fraction eased(int64_t n, int64_t m, Easing easing) {
  switch (easing) {
    case EASE_IN: return {n * n, m * m};
    case EASE_OUT: return {n * (2 * m - n), m * m};
    case EASE_IN_OUT: return {n * n * (3 * m - 2 * n), m * m * m};
    case EASE_LINEAR: break;
  }
  return {n, m};
}

Fraction at(int k, int start, int finish, Easing easing) { return eased(k - start, finish - start, easing); }

// num / den to the nearest integer, halves away from zero.
int64_t rounded(int64_t num, int64_t den) {
  // Division truncates, so half the divisor goes in first, on the magnitude: -63 / 2 gives (126 +
  // 2) / 4 = 32, hence -32.
  const int64_t magnitude = (2 * std::llabs(num) + den) / (2 * den);
  return num < 0 ? -magnitude : magnitude;
}

// The value e of the way from a to b, and the angle e of the way round from
// a to b.
int along(int a, int b, Fraction e) {
  return static_cast<int>(rounded(a * e.den + (static_cast<int64_t>(b) - a) * e.num, e.den));
}

int around(int a, int b, Fraction e) {
  // % keeps the sign, so 256 is added before the second one: 250 to 10 gives -240, then 16; 10 to
  // 250 gives 240, then -16 below.
  int turn = ((b - a) % 256 + 256) % 256;
  if (turn > 128) turn -= 256;
  const int64_t angle = a + rounded(turn * e.num, e.den);
  return static_cast<int>((angle % 256 + 256) % 256);
}

}  // namespace

int tweenvalue(int a, int b, int k, int start, int finish, Easing easing) {
  return along(a, b, at(k, start, finish, easing));
}

int tweenangle(int a, int b, int k, int start, int finish, Easing easing) {
  return around(a, b, at(k, start, finish, easing));
}

void tween(Tile& t, int start, int finish, Easing easing) {
  // A start past the last frame or a negative finish can pass this test, but then start lies above
  // finish and the loop never runs.
  if (start < 0 || finish >= kFrames) return;
  for (int k = start + 1; k < finish; ++k) {
    const Fraction e = at(k, start, finish, easing);
    t.x[k] = static_cast<int16_t>(along(t.x[start], t.x[finish], e));
    t.y[k] = static_cast<int16_t>(along(t.y[start], t.y[finish], e));
    t.stretch[k] = static_cast<uint8_t>(along(t.stretch[start], t.stretch[finish], e));
    t.angle[k] = static_cast<uint8_t>(around(t.angle[start], t.angle[finish], e));
    t.visible[k] = t.visible[start];
    t.flip[k] = t.flip[start];
  }
}

Pose tweenpose(const Pose& a, const Pose& b, int k, int start, int finish, Easing easing) {
  const Fraction f = at(k, start, finish, easing);
  const double e = static_cast<double>(f.num) / static_cast<double>(f.den);
  double turn = std::fmod(b.angle - a.angle, 256.0);
  if (turn < 0) turn += 256;
  if (turn > 128) turn -= 256;
  return {a.x + (b.x - a.x) * e, a.y + (b.y - a.y) * e, a.angle + turn * e, a.stretch + (b.stretch - a.stretch) * e,
          a.flip};
}
