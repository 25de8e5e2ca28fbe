// Joints: the point an object turns about (its pivot), the object it hangs
// on (its parent), and its own values in each frame, which are taken in the
// parent's frame of reference. Composed down the chain of parents they give
// the object's world pose, and that pose, baked to whole numbers, is what
// the Tile's fields and the sprite file hold, so that the canvas and every
// reader of the format draw it without knowing joints.
//
// How the canvas places an object (sprite/placement.h), taken as geometry:
// the frame point (x, y) holds the picture's centre, its pixel (w / 2, h / 2)
// in whole halves; the picture is mirrored top to bottom about it when
// flipped, then stretched by stretch / 100 and turned by angle / 256 of a
// turn clockwise on the screen (y grows downward). An object's world pose
// says the same of its pivot instead of the centre, with exact numbers.
#pragma once

#include <array>
#include <optional>

#include "sprite/tile.h"

// A point of a picture in its pixels: (0, 0) is the top-left corner of the
// top-left pixel, and pixel (i, j) covers [i, i + 1) x [j, j + 1).
struct PicturePoint {
  double x = 0, y = 0;
};
bool operator==(const PicturePoint& a, const PicturePoint& b);

// Where a pivot stands, the turn about it in 256ths of a turn clockwise,
// the stretch about it in percent, and the mirror, upside down before the
// turn. As own values, x and y are in the parent's picture pixels measured
// from the parent's pivot (the parent's turn, stretch and mirror apply); for
// an object without a parent they are frame coordinates.
struct Pose {
  double x = 0, y = 0;
  double angle = 0;
  double stretch = 100;
  bool flip = false;
};
bool operator==(const Pose& a, const Pose& b);

constexpr int kNoParent = -1;

struct Joint {
  // None: the picture's centre, wherever the picture of the moment puts it.
  std::optional<PicturePoint> pivot;
  int parent = kNoParent;  // the index of the object it hangs on
  std::array<Pose, kFrames> own;
};

// The values a Tile holds for a frame: the world pose baked.
struct Fields {
  int x = 0, y = 0;  // the picture's centre, rounded half away from zero
  int angle = 0;     // 0..255
  int stretch = 0;   // 0..255
  bool flip = false;
};
bool operator==(const Fields& a, const Fields& b);
Fields fieldsof(const Tile& t, int frame);
void setfields(Tile& t, int frame, const Fields& fields);

// The picture's centre as the canvas places it; (0, 0) without a picture.
PicturePoint picturecentre(const Tile& t);
PicturePoint pivotof(const Joint& joint, const Tile& t);

// The pose of an object whose own values are `own`, hanging on a parent
// whose world pose is `parent`: a mirrored parent turns its child the other
// way, stretches multiply, mirrors cancel.
Pose compose(const Pose& parent, const Pose& own);
// The own values that put an object at `world` under a parent at `parent`;
// none when the parent is stretched to nothing, which no own values undo,
// or so nearly that they would be beyond what a double holds.
std::optional<Pose> relative(const Pose& parent, const Pose& world);

// The fields that draw an object at the world pose with its pivot at
// `pivot` of a picture whose centre is `centre`; none when a field cannot
// hold them (a stretch above 255 %, a centre outside -32768..32767). The
// centre is found with the baked angle and stretch, the ones the picture is
// drawn with, so that the pivot lands where the pose says.
std::optional<Fields> bake(const Pose& world, PicturePoint pivot, PicturePoint centre);
// The world pose that the fields draw, for that pivot: bake's inverse.
Pose posefromfields(const Fields& fields, PicturePoint pivot, PicturePoint centre);
// Whether the fields are the world pose baked, allowing for the last bits of
// arithmetic that composing and undoing a pose leave: a value on a half may
// come back a hair under it.
bool bakesto(const Pose& world, PicturePoint pivot, PicturePoint centre, const Fields& fields);

// A plain object's own values: its fields, which put its centre, the
// default pivot, where they say.
Pose plainpose(const Tile& t, int frame);
