#include "sprite/tween.h"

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
  const int64_t magnitude = (2 * std::llabs(num) + den) / (2 * den);
  return num < 0 ? -magnitude : magnitude;
}

}  // namespace

int tweenvalue(int a, int b, int k, int start, int finish, Easing easing) {
  const Fraction e = at(k, start, finish, easing);
  return static_cast<int>(rounded(a * e.den + (static_cast<int64_t>(b) - a) * e.num, e.den));
}

int tweenangle(int a, int b, int k, int start, int finish, Easing easing) {
  int turn = ((b - a) % 256 + 256) % 256;
  if (turn > 128) turn -= 256;
  const Fraction e = at(k, start, finish, easing);
  const int64_t angle = a + rounded(turn * e.num, e.den);
  return static_cast<int>((angle % 256 + 256) % 256);
}

void tween(Tile& t, int start, int finish, Easing easing) {
  if (start < 0 || finish >= kFrames) return;
  for (int k = start + 1; k < finish; ++k) {
    t.x[k] = static_cast<int16_t>(tweenvalue(t.x[start], t.x[finish], k, start, finish, easing));
    t.y[k] = static_cast<int16_t>(tweenvalue(t.y[start], t.y[finish], k, start, finish, easing));
    t.stretch[k] = static_cast<uint8_t>(tweenvalue(t.stretch[start], t.stretch[finish], k, start, finish, easing));
    t.angle[k] = static_cast<uint8_t>(tweenangle(t.angle[start], t.angle[finish], k, start, finish, easing));
    t.visible[k] = t.visible[start];
    t.flip[k] = t.flip[start];
  }
}
