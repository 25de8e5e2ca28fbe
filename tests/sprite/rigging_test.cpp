// Joints: world poses composed down chains of parents and baked into the
// fields, checked against values worked out by hand; rigging actions that
// keep every picture where it is; and the canvas drawing a turned picture
// with its pivot pixel where the world pose puts it.
#include "sprite/rigging.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <string>
#include <vector>

#include "pictures.h"
#include "sprite/placement.h"
#include "sprite_samples.h"

std::ostream& operator<<(std::ostream& os, const Fields& v) {
  return os << v.x << "," << v.y << " angle " << v.angle << " stretch " << v.stretch << (v.flip ? " flipped" : "");
}

namespace {

class Rigging : public AllegroMemory {};

constexpr int kBody = 0, kArm = 1, kHand = 2;

// A body (40 x 60, pivot at its centre, at 100, 50), an arm (10 x 30) with
// its pivot at the shoulder (5, 2), hanging on the body 10 right of and 20
// above the body's pivot, and a hand (8 x 8) 26 down the arm from the
// shoulder.
SpriteDocument Figure() {
  SpriteDocument d;
  GivePicture(AddPlainObject(d, "body"), 40, 60);
  GivePicture(AddPlainObject(d, "arm"), 10, 30);
  GivePicture(AddPlainObject(d, "hand"), 8, 8);
  EXPECT_EQ(setpivot(d, kArm, {5, 2}), "");
  EXPECT_EQ(setparent(d, kArm, kBody), "");
  EXPECT_EQ(setparent(d, kHand, kArm), "");
  for (int f = 0; f < kFrames; ++f) {
    EXPECT_EQ(setownpose(d, kBody, f, {100, 50, 0, 100, false}), "");
    EXPECT_EQ(setownpose(d, kArm, f, {10, -20, 0, 100, false}), "");
    EXPECT_EQ(setownpose(d, kHand, f, {0, 26, 0, 100, false}), "");
  }
  return d;
}

struct PoseCase {
  const char* what;
  Pose body, arm;
  Fields armfields, handfields;
};

// sin and cos of 48 / 256 of a turn (67.5 degrees) are 0.92388 and 0.38268;
// of 10 / 256 (14.0625 degrees) 0.24298 and 0.97003.
const PoseCase kPoseCases[] = {
    {"unturned", {100, 50, 0, 100, false}, {10, -20, 0, 100, false}, {110, 43, 0, 100, false}, {110, 56, 0, 100, false}},
    // A quarter turn clockwise takes (x, y) to (-y, x).
    {"body turned 64", {100, 50, 64, 100, false}, {10, -20, 0, 100, false}, {107, 60, 64, 100, false},
     {94, 60, 64, 100, false}},
    {"body turned 128", {100, 50, 128, 100, false}, {10, -20, 0, 100, false}, {90, 57, 128, 100, false},
     {90, 44, 128, 100, false}},
    {"body turned 192", {100, 50, 192, 100, false}, {10, -20, 0, 100, false}, {93, 40, 192, 100, false},
     {106, 40, 192, 100, false}},
    // Arm pivot 114.560, 33.029; its centre 13 further down the turned arm
    // at 111.401, 45.640; the hand 26 down at 108.242, 58.250.
    {"body turned 10", {100, 50, 10, 100, false}, {10, -20, 0, 100, false}, {111, 46, 10, 100, false},
     {108, 58, 10, 100, false}},
    {"body stretched 200", {100, 50, 0, 200, false}, {10, -20, 0, 100, false}, {120, 36, 0, 200, false},
     {120, 62, 0, 200, false}},
    // Upside down: the arm hangs 20 below the body's pivot, and points up.
    {"body mirrored", {100, 50, 0, 100, true}, {10, -20, 0, 100, false}, {110, 57, 0, 100, true},
     {110, 44, 0, 100, true}},
    // Mirrored and turned 64, the arm's own 16 turns it back to 48. Its
    // pivot at 80, 60; its centre at 80 + 13 sin, 60 - 13 cos = 92.01, 55.03;
    // the hand at 80 + 26 sin, 60 - 26 cos = 104.02, 50.05.
    {"body mirrored and turned 64, arm turned 16", {100, 50, 64, 100, true}, {10, -20, 16, 100, false},
     {92, 55, 48, 100, true}, {104, 50, 48, 100, true}},
    // The arm turned a half turn at the shoulder on a body turned 64: the
    // hand 26 up from the shoulder at 120, 60.
    {"arm turned on a turned body", {100, 50, 64, 100, false}, {10, -20, 64, 100, false}, {120, 47, 128, 100, false},
     {120, 34, 128, 100, false}},
    // Stretches multiply: 150 % of 150 % is 225 %. The arm's pivot at 115,
    // 20, its centre 2.25 x 13 below; the hand 2.25 x 26 below, at 78.5,
    // which rounds away from zero.
    {"both stretched", {100, 50, 0, 150, false}, {10, -20, 0, 150, false}, {115, 49, 0, 225, false},
     {115, 79, 0, 225, false}},
};

TEST_F(Rigging, BakedFieldsAreTheCompositionWorkedOutByHand) {
  for (const PoseCase& c : kPoseCases) {
    SCOPED_TRACE(c.what);
    SpriteDocument d = Figure();
    const int f = 7;
    ASSERT_EQ(setownpose(d, kBody, f, c.body), "");
    ASSERT_EQ(setownpose(d, kArm, f, c.arm), "");
    EXPECT_EQ(fieldsof(*d.tiles[kArm], f), c.armfields);
    EXPECT_EQ(fieldsof(*d.tiles[kHand], f), c.handfields);
    // The body's pivot is its centre: its fields are its own values.
    EXPECT_EQ(fieldsof(*d.tiles[kBody], f), (Fields{100, 50, static_cast<int>(c.body.angle),
                                                    static_cast<int>(c.body.stretch), c.body.flip}));
    // Other frames stay as they were.
    EXPECT_EQ(fieldsof(*d.tiles[kArm], f + 1), (Fields{110, 43, 0, 100, false}));
  }
}

// Three objects posed differently in every frame, none hanging on another:
// turned every way, stretched from 50 to 199 %, mirrored in a third of the
// frames.
SpriteDocument Varied() {
  SpriteDocument d;
  const int sizes[][2] = {{40, 60}, {11, 31}, {8, 9}};
  for (int i = 0; i < 3; ++i) {
    Tile& t = AddPlainObject(d, "object " + std::to_string(i));
    GivePicture(t, sizes[i][0], sizes[i][1]);
    for (int f = 0; f < kFrames; ++f) {
      t.x[f] = static_cast<int16_t>(f - 128 + 17 * i);
      t.y[f] = static_cast<int16_t>(2 * f - 100 - 5 * i);
      t.angle[f] = static_cast<uint8_t>(f * (i + 1));
      t.stretch[f] = static_cast<uint8_t>(50 + (f + 40 * i) % 150);
      t.flip[f] = (f + i) % 3 == 0;
    }
  }
  return d;
}

std::vector<std::vector<Fields>> AllFields(const SpriteDocument& d) {
  std::vector<std::vector<Fields>> all;
  for (const Tile* t : d.tiles) {
    all.emplace_back();
    for (int f = 0; f < kFrames; ++f) all.back().push_back(fieldsof(*t, f));
  }
  return all;
}

// The world poses of all objects but `except`, whose pivot moved.
void ExpectSameWorld(const SpriteDocument& before, const SpriteDocument& after, int except) {
  for (size_t i = 0; i < before.tiles.size(); ++i)
    for (int f = 0; f < kFrames && static_cast<int>(i) != except; ++f) {
      SCOPED_TRACE(testing::Message() << "object " << i << " frame " << f);
      const Pose a = worldpose(before, static_cast<int>(i), f), b = worldpose(after, static_cast<int>(i), f);
      EXPECT_NEAR(a.x, b.x, 1e-7);
      EXPECT_NEAR(a.y, b.y, 1e-7);
      EXPECT_NEAR(std::remainder(a.angle - b.angle, 256.0), 0, 1e-7);
      EXPECT_NEAR(a.stretch, b.stretch, 1e-7);
      EXPECT_EQ(a.flip, b.flip);
    }
}

struct RigStep {
  const char* what;
  void (*apply)(SpriteDocument& d);
  int pivotmoved;  // the object whose pivot, its world position, moves
};

// Each step applied after the ones before it.
const RigStep kRigSteps[] = {
    {"pivot off centre", [](SpriteDocument& d) { EXPECT_EQ(setpivot(d, 1, {3, 2}), ""); }, 1},
    {"hung on a parent", [](SpriteDocument& d) { EXPECT_EQ(setparent(d, 1, 0), ""); }, -1},
    {"a chain of three", [](SpriteDocument& d) { EXPECT_EQ(setparent(d, 2, 1), ""); }, -1},
    {"the middle pivot moved", [](SpriteDocument& d) { EXPECT_EQ(setpivot(d, 1, {-4.5, 40}), ""); }, 1},
    {"the root pivot moved", [](SpriteDocument& d) { EXPECT_EQ(setpivot(d, 0, {0, 0}), ""); }, 0},
    {"hung elsewhere", [](SpriteDocument& d) { EXPECT_EQ(setparent(d, 2, 0), ""); }, -1},
    {"let go", [](SpriteDocument& d) { EXPECT_EQ(setparent(d, 1, kNoParent), ""); }, -1},
    {"the root hung on its former child", [](SpriteDocument& d) { EXPECT_EQ(setparent(d, 0, 1), ""); }, -1},
};

// Own values are never worked back from the poses a parent's turn makes,
// so turning a parent back and forth leaves its children as they were, to
// the last bit.
TEST_F(Rigging, TurningAParentBackAndForthLeavesNoDrift) {
  SpriteDocument d = Figure();
  ASSERT_EQ(setownpose(d, kArm, 0, {10.3, -19.7, 3, 97.5, false}), "");
  const std::vector<std::vector<Fields>> fields = AllFields(d);
  const Pose arm = ownpose(d, kArm, 0), hand = worldpose(d, kHand, 0);
  const Pose body = ownpose(d, kBody, 0);
  for (int k = 1; k <= 1000; ++k) {
    Pose turned = body;
    turned.angle = (k * 37) % 256 + 0.25;
    turned.stretch = 50 + k % 100;
    ASSERT_EQ(setownpose(d, kBody, 0, turned), "");
  }
  ASSERT_EQ(setownpose(d, kBody, 0, body), "");
  EXPECT_EQ(ownpose(d, kArm, 0), arm);
  EXPECT_EQ(worldpose(d, kHand, 0), hand);
  EXPECT_EQ(AllFields(d), fields);
}

TEST_F(Rigging, PivotsAndParentsKeepEveryPictureWhereItIs) {
  SpriteDocument d = Varied();
  const std::vector<std::vector<Fields>> fields = AllFields(d);
  for (const RigStep& step : kRigSteps) {
    SCOPED_TRACE(step.what);
    SpriteDocument before = Varied();
    before.joints = d.joints;
    step.apply(d);
    EXPECT_EQ(AllFields(d), fields);
    ExpectSameWorld(before, d, step.pivotmoved);
    // Baking the own values anew gives the same fields.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rebake(d, i), "");
    EXPECT_EQ(AllFields(d), fields);
  }
}

TEST_F(Rigging, RemovingAParentLetsItsChildrenGoWhereTheyStand) {
  SpriteDocument d = Varied();
  ASSERT_EQ(setpivot(d, 1, {3, 2}), "");
  ASSERT_EQ(setparent(d, 1, 0), "");
  ASSERT_EQ(setparent(d, 2, 1), "");
  std::vector<Pose> worlds[2];
  for (int f = 0; f < kFrames; ++f)
    for (int i : {1, 2}) worlds[i - 1].push_back(worldpose(d, i, f));
  removejoint(d, 0);
  d.tiles.erase(d.tiles.begin());
  d.names.erase(d.names.begin());
  ASSERT_EQ(d.joints.size(), 2u);
  EXPECT_EQ(parentof(d, 0), kNoParent);
  EXPECT_EQ(parentof(d, 1), 0);  // renumbered with the list
  EXPECT_EQ(pivotof(d, 0), (PicturePoint{3, 2}));
  for (int f = 0; f < kFrames; ++f)
    for (int i : {0, 1}) {
      const Pose w = worldpose(d, i, f);
      EXPECT_NEAR(w.x, worlds[i][f].x, 1e-7);
      EXPECT_NEAR(w.y, worlds[i][f].y, 1e-7);
    }
}

TEST_F(Rigging, InsertedObjectsRenumberParents) {
  SpriteDocument d = Varied();
  ASSERT_EQ(setparent(d, 2, 1), "");
  d.tiles.insert(d.tiles.begin() + 1, &AddPlainObject(d, "new"));
  d.tiles.pop_back();
  d.names.insert(d.names.begin() + 1, "new");
  d.names.pop_back();
  insertjoint(d, 1);
  ASSERT_EQ(d.joints.size(), 4u);
  EXPECT_EQ(parentof(d, 3), 2);
  EXPECT_EQ(parentof(d, 1), kNoParent);
  EXPECT_EQ(ownpose(d, 1, 5), (Pose{0, 0, 0, 100, false}));
}

TEST_F(Rigging, AnObjectTurnsAboutItsPivot) {
  SpriteDocument d;
  GivePicture(AddPlainObject(d, "arm"), 20, 40);
  ASSERT_EQ(setpivot(d, 0, {10, 0}), "");  // the middle of its top edge
  EXPECT_EQ(ownpose(d, 0, 0), (Pose{0, -20, 0, 100, false}));
  // Half a turn about the top edge: the picture hangs above it.
  ASSERT_EQ(setownpose(d, 0, 0, {0, -20, 128, 100, false}), "");
  EXPECT_EQ(fieldsof(*d.tiles[0], 0), (Fields{0, -40, 128, 100, false}));
  // Mirrored at 50 %: the picture's centre 10 above the pivot.
  ASSERT_EQ(setownpose(d, 0, 0, {0, -20, 0, 50, true}), "");
  EXPECT_EQ(fieldsof(*d.tiles[0], 0), (Fields{0, -30, 0, 50, true}));
}

TEST_F(Rigging, DraggingAPivotMovesItInTheParentsFrameOfReference) {
  SpriteDocument d = Figure();
  // The body turned a quarter and mirrored; the arm dragged so that its
  // shoulder stands at 90, 70 in the frame.
  ASSERT_EQ(setownpose(d, kBody, 2, {100, 50, 64, 100, true}), "");
  ASSERT_EQ(placepivot(d, kArm, 2, 90, 70), "");
  const Pose arm = worldpose(d, kArm, 2);
  EXPECT_NEAR(arm.x, 90, 1e-9);
  EXPECT_NEAR(arm.y, 70, 1e-9);
  EXPECT_EQ(arm.angle, 64);  // its own angle stayed
  // 10 left of and 20 below the body's pivot in the frame is, on the body
  // turned a quarter and mirrored, 20 along its x and 10 against its y.
  EXPECT_NEAR(ownpose(d, kArm, 2).x, 20, 1e-9);
  EXPECT_NEAR(ownpose(d, kArm, 2).y, -10, 1e-9);
  // The canvas has the shoulder there, and the hand followed.
  const std::optional<PicturePoint> shoulder = picturepointat(d, kArm, 2, 90, 70);
  ASSERT_TRUE(shoulder);
  EXPECT_NEAR(shoulder->x, 5, 1e-9);
  EXPECT_NEAR(shoulder->y, 2, 1e-9);
  EXPECT_EQ(fieldsof(*d.tiles[kHand], 2), (Fields{116, 70, 64, 100, true}));
}

TEST_F(Rigging, APointerBecomesAPivotWithoutMovingThePicture) {
  SpriteDocument d = Figure();
  ASSERT_EQ(setownpose(d, kBody, 0, {100, 50, 32, 150, false}), "");
  const std::vector<std::vector<Fields>> fields = AllFields(d);
  // The point of the arm's picture drawn at its pivot is the shoulder, give
  // or take the half pixel its centre's rounding moves the picture.
  const Pose arm = worldpose(d, kArm, 0);
  const std::optional<PicturePoint> top = picturepointat(d, kArm, 0, arm.x, arm.y);
  ASSERT_TRUE(top);
  EXPECT_NEAR(top->x, 5, 0.5);
  EXPECT_NEAR(top->y, 2, 0.5);
  ASSERT_EQ(setpivot(d, kArm, *top), "");
  EXPECT_EQ(AllFields(d), fields);
  d.tiles[kArm]->stretch[0] = 0;
  EXPECT_FALSE(picturepointat(d, kArm, 0, 0, 0));
}

TEST_F(Rigging, LoopsAreRefusedAndChangeNothing) {
  SpriteDocument d = Varied();
  ASSERT_EQ(setparent(d, 1, 0), "");
  ASSERT_EQ(setparent(d, 2, 1), "");
  const std::vector<Joint> joints = d.joints;
  EXPECT_EQ(setparent(d, 0, 2), "\"object 0\" cannot hang on \"object 2\", which hangs on it");
  EXPECT_EQ(setparent(d, 1, 1), "\"object 1\" cannot hang on itself");
  EXPECT_TRUE(wouldloop(d, 0, 1));
  EXPECT_FALSE(wouldloop(d, 2, 0));
  EXPECT_FALSE(wouldloop(d, 0, kNoParent));
  EXPECT_FALSE(parentsloop(d.joints));
  ASSERT_EQ(d.joints.size(), joints.size());
  for (size_t i = 0; i < joints.size(); ++i) EXPECT_EQ(d.joints[i].parent, joints[i].parent);
  d.joints[0].parent = 2;
  EXPECT_TRUE(parentsloop(d.joints));
}

TEST_F(Rigging, APoseNoFieldHoldsIsRefusedAndChangesNothing) {
  SpriteDocument d = Figure();
  const std::vector<std::vector<Fields>> fields = AllFields(d);
  const Pose armown = ownpose(d, kArm, 3);
  ASSERT_EQ(setownpose(d, kArm, 3, {10, -20, 0, 150, false}), "");
  // 180 % of 150 % is 270 %, which the hand cannot be stretched to.
  EXPECT_EQ(setownpose(d, kBody, 3, {100, 50, 0, 180, false}), "\"arm\" in frame 3 would be stretched above 255 %");
  ASSERT_EQ(setownpose(d, kArm, 3, armown), "");
  EXPECT_EQ(setownpose(d, kBody, 4, {32760, 50, 0, 100, false}),
            "\"arm\" in frame 4 would lie beyond the 32767 pixels a position can reach");
  EXPECT_EQ(AllFields(d), fields);
  EXPECT_EQ(ownpose(d, kBody, 4), (Pose{100, 50, 0, 100, false}));
  EXPECT_NE(setownpose(d, kBody, 4, {NAN, 50, 0, 100, false}), "");
  EXPECT_NE(setownpose(d, kBody, 4, {0, 50, 0, -1, false}), "");
}

TEST_F(Rigging, AParentStretchedToNothingTakesNoChild) {
  SpriteDocument d = Varied();
  d.tiles[0]->stretch[9] = 0;
  EXPECT_EQ(setparent(d, 1, 0), "\"object 0\" is stretched to nothing in frame 9, where \"object 1\" could not keep "
                                "its place on it");
  EXPECT_EQ(parentof(d, 1), kNoParent);
}

TEST_F(Rigging, FieldsChangedUnderAParentStretchedToNothingLetTheChildGo) {
  SpriteDocument d = Figure();
  ASSERT_EQ(setownpose(d, kBody, 3, {100, 50, 0, 0, false}), "");
  // The arm shrank to the body's pivot with it; a program that knows no
  // joints puts it back in sight.
  setfields(*d.tiles[kArm], 3, {140, 43, 0, 100, false});
  const std::vector<std::vector<Fields>> fields = AllFields(d);
  const Pose hand = worldpose(d, kHand, 8);
  EXPECT_EQ(fitjointstofields(d), (std::vector<int>{kArm, kHand}));
  EXPECT_EQ(parentof(d, kArm), kNoParent);
  EXPECT_EQ(parentof(d, kHand), kArm);
  EXPECT_EQ(AllFields(d), fields);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rebake(d, i), "");
  EXPECT_EQ(AllFields(d), fields);
  EXPECT_NEAR(worldpose(d, kHand, 8).y, hand.y, 1e-9);
}

// The canvas draws the pivot's pixel where the world pose puts the pivot:
// turned a quarter at a time and mirrored, the pixel at (10, 4), whose
// top-left corner is the pivot, keeps a corner on the pivot's frame point.
TEST_F(Rigging, TheCanvasDrawsThePivotWhereTheWorldPoseSaysItIs) {
  SpriteDocument d;
  Tile& arm = AddPlainObject(d, "arm");
  arm.Create(20, 40);
  arm.Clear(makecol(0, 0, 255));
  arm.PutPixel(10, 4, makecol(255, 0, 0));
  arm.hasbitmap = true;
  ASSERT_EQ(setpivot(d, 0, {10, 4}), "");
  for (int quarter = 0; quarter < 4; ++quarter)
    for (bool flip : {false, true}) {
      SCOPED_TRACE(testing::Message() << "angle " << 64 * quarter << (flip ? " mirrored" : ""));
      ASSERT_EQ(setownpose(d, 0, 0, {30, -12, 64.0 * quarter, 100, flip}), "");
      MAS::Bitmap frame;
      frame.Create(400, 300);
      frame.Clear(makecol(0, 0, 0));
      ASSERT_TRUE(placeobject(frame, arm, 0, 200, 150));
      // The pixel's square from the pivot, mirrored and turned: the frame
      // pixel it covers has the least corner.
      int left = 1, top = 1;
      for (const auto& corner : {std::pair<int, int>{0, 0}, {1, 0}, {0, 1}, {1, 1}}) {
        int x = corner.first, y = flip ? -corner.second : corner.second;
        for (int k = 0; k < quarter; ++k) {
          const int turned = -y;
          y = x;
          x = turned;
        }
        left = std::min(left, x);
        top = std::min(top, y);
      }
      EXPECT_EQ(PixelAt(frame, 200 + 30 + left, 150 - 12 + top), (Rgb{255, 0, 0}));
    }
}

}  // namespace
