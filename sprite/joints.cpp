#include "sprite/joints.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// How far a value that composing and undoing poses brought back may stray
// from the value it stands for. Poses span a few thousand pixels, where a
// double keeps some twelve decimal places; this is far above their noise
// and far below anything the eye or a field could tell.
constexpr double kSlack = 1e-6;

struct Vector {
  double x, y;
};

// An angle in 0..256.
double normalangle(double angle) {
  const double a = std::fmod(angle, 256.0);
  return a < 0 ? a + 256 : a;
}

// The cosine and sine of a turn, exact on the quarter turns: the remainder
// within a quarter is turned with the library's functions, the quarters by
// swapping and negating, so a parent turned by 64 moves its child by whole
// pixels.
Vector cossin(double angle) {
  const double a = normalangle(angle);
  int quarter = static_cast<int>(a / 64);
  const double rest = a - 64.0 * quarter;
  const long double radians = rest * 3.14159265358979323846264338327950288L / 128;
  double c = static_cast<double>(std::cos(radians)), s = static_cast<double>(std::sin(radians));
  for (; quarter > 0; --quarter) {
    const double turned = -s;
    s = c;
    c = turned;
  }
  return {c, s};
}

// The vector as an object's pose changes it: mirrored top to bottom when
// flipped, stretched, then turned clockwise on the screen.
Vector transform(Vector v, double angle, double stretch, bool flip) {
  if (flip) v.y = -v.y;
  const Vector cs = cossin(angle);
  const double k = stretch / 100;
  return {k * (cs.x * v.x - cs.y * v.y), k * (cs.y * v.x + cs.x * v.y)};
}

// transform's inverse; the stretch must not be 0.
Vector untransform(Vector v, double angle, double stretch, bool flip) {
  const Vector cs = cossin(angle);
  const double k = 100 / stretch;
  Vector u{k * (cs.x * v.x + cs.y * v.y), k * (-cs.y * v.x + cs.x * v.y)};
  if (flip) u.y = -u.y;
  return u;
}

// What a baked angle or stretch is drawn with.
int bakedangle(double angle) { return static_cast<int>(std::fmod(std::round(normalangle(angle)), 256.0)); }

bool fitsint16(double v) { return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max(); }

// Whether `whole` is `value` rounded, give or take the slack.
bool roundsto(double value, int whole) { return std::fabs(value - whole) <= 0.5 + kSlack; }

}  // namespace

bool operator==(const PicturePoint& a, const PicturePoint& b) { return a.x == b.x && a.y == b.y; }

bool operator==(const Pose& a, const Pose& b) {
  return a.x == b.x && a.y == b.y && a.angle == b.angle && a.stretch == b.stretch && a.flip == b.flip;
}

bool operator==(const Fields& a, const Fields& b) {
  return a.x == b.x && a.y == b.y && a.angle == b.angle && a.stretch == b.stretch && a.flip == b.flip;
}

Fields fieldsof(const Tile& t, int frame) {
  return {t.x[frame], t.y[frame], t.angle[frame], t.stretch[frame], t.flip[frame] != 0};
}

void setfields(Tile& t, int frame, const Fields& fields) {
  t.x[frame] = static_cast<int16_t>(fields.x);
  t.y[frame] = static_cast<int16_t>(fields.y);
  t.angle[frame] = static_cast<uint8_t>(fields.angle);
  t.stretch[frame] = static_cast<uint8_t>(fields.stretch);
  t.flip[frame] = fields.flip ? 1 : 0;
}

PicturePoint picturecentre(const Tile& t) {
  if (!t.hasbitmap || !t) return {0, 0};
  return {static_cast<double>(t.w() / 2), static_cast<double>(t.h() / 2)};
}

PicturePoint pivotof(const Joint& joint, const Tile& t) { return joint.pivot ? *joint.pivot : picturecentre(t); }

Pose compose(const Pose& parent, const Pose& own) {
  const Vector v = transform({own.x, own.y}, parent.angle, parent.stretch, parent.flip);
  Pose world;
  world.x = parent.x + v.x;
  world.y = parent.y + v.y;
  world.angle = normalangle(parent.flip ? parent.angle - own.angle : parent.angle + own.angle);
  world.stretch = parent.stretch * own.stretch / 100;
  world.flip = parent.flip != own.flip;
  return world;
}

std::optional<Pose> relative(const Pose& parent, const Pose& world) {
  if (parent.stretch == 0) return std::nullopt;
  const Vector v = untransform({world.x - parent.x, world.y - parent.y}, parent.angle, parent.stretch, parent.flip);
  Pose own;
  own.x = v.x;
  own.y = v.y;
  own.angle = normalangle(parent.flip ? parent.angle - world.angle : world.angle - parent.angle);
  own.stretch = world.stretch * 100 / parent.stretch;
  own.flip = parent.flip != world.flip;
  // A parent stretched nearly to nothing may ask for more than a double holds.
  if (!std::isfinite(own.x) || !std::isfinite(own.y) || !std::isfinite(own.stretch)) return std::nullopt;
  return own;
}

std::optional<Fields> bake(const Pose& world, PicturePoint pivot, PicturePoint centre) {
  Fields fields;
  fields.angle = bakedangle(world.angle);
  const double stretch = std::round(world.stretch);
  if (!(stretch >= 0 && stretch <= 255)) return std::nullopt;
  fields.stretch = static_cast<int>(stretch);
  fields.flip = world.flip;
  const Vector offset = transform({centre.x - pivot.x, centre.y - pivot.y}, fields.angle, fields.stretch, fields.flip);
  const double x = std::round(world.x + offset.x), y = std::round(world.y + offset.y);
  if (!fitsint16(x) || !fitsint16(y)) return std::nullopt;
  fields.x = static_cast<int>(x);
  fields.y = static_cast<int>(y);
  return fields;
}

Pose posefromfields(const Fields& fields, PicturePoint pivot, PicturePoint centre) {
  const Vector offset = transform({pivot.x - centre.x, pivot.y - centre.y}, fields.angle, fields.stretch, fields.flip);
  return {fields.x + offset.x, fields.y + offset.y, static_cast<double>(fields.angle),
          static_cast<double>(fields.stretch), fields.flip};
}

bool bakesto(const Pose& world, PicturePoint pivot, PicturePoint centre, const Fields& fields) {
  if (world.flip != fields.flip || !roundsto(world.stretch, fields.stretch)) return false;
  double angle = normalangle(world.angle);
  if (angle > 255.5) angle -= 256;
  if (!roundsto(angle, fields.angle)) return false;
  const Vector offset = transform({centre.x - pivot.x, centre.y - pivot.y}, fields.angle, fields.stretch, fields.flip);
  return roundsto(world.x + offset.x, fields.x) && roundsto(world.y + offset.y, fields.y);
}

Pose plainpose(const Tile& t, int frame) {
  return {static_cast<double>(t.x[frame]), static_cast<double>(t.y[frame]), static_cast<double>(t.angle[frame]),
          static_cast<double>(t.stretch[frame]), t.flip[frame] != 0};
}
