/*
 * Hangs a document's objects on one another: a joint holds an object's parent, its pivot and its
 * own pose in every frame, and composing own poses from the topmost parent down gives world poses.
 * Baking turns world poses into the tiles' fields. setownpose, placepivot and rebake carry the
 * joints' values into the fields, fitjointstofields goes the other way, and setpivot and setparent
 * rewrite joints without touching fields. The joint list may be shorter than the tile list, or
 * empty, until givejoints fills it. Composing relies on parents that make no loop.
 */
#include "sprite/rigging.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// An object past the end of the joints counts as having no parent, its picture's centre as pivot
// and the plain pose of its fields.
bool hasjoint(const SpriteDocument& d, int object) { return object < static_cast<int>(d.joints.size()); }

int count(const SpriteDocument& d) { return static_cast<int>(d.tiles.size()); }

std::string quoted(const SpriteDocument& d, int object) { return "\"" + d.names[object] + "\""; }

// Parent and pivot keep the defaults of Joint; the own poses alone come from the tile.
Joint plainjoint(const Tile& t) {
  Joint joint;
  for (int f = 0; f < kFrames; ++f) joint.own[f] = plainpose(t, f);
  return joint;
}

// The objects in an order where every parent comes before the objects
// hanging on it. The parents must make no loop.
std::vector<int> parentsfirst(const SpriteDocument& d) {
  // With object 0 hanging on 2 and 1 on nothing, the order is 2, 0, 1. An object is marked after
  // its parent is placed, so a loop of parents would recurse without end.
  std::vector<int> order;
  std::vector<bool> placed(d.tiles.size(), false);
  std::function<void(int)> place = [&](int object) {
    if (placed[object]) return;
    const int parent = parentof(d, object);
    if (parent != kNoParent) place(parent);
    placed[object] = true;
    order.push_back(object);
  };
  for (int i = 0; i < count(d); ++i) place(i);
  return order;
}

// The object and every object hanging on it, however far down, each parent
// before the objects hanging on it.
std::vector<int> familyof(const SpriteDocument& d, int object) {
  std::vector<std::vector<int>> children(d.tiles.size());
  for (int i = 0; i < count(d); ++i)
    if (parentof(d, i) != kNoParent) children[parentof(d, i)].push_back(i);
  std::vector<int> family = {object};
  // The list grows while it is walked, hence the index: an iterator would not survive push_back.
  for (size_t next = 0; next < family.size(); ++next)
    for (int child : children[family[next]]) family.push_back(child);
  return family;
}

// Why a pose cannot be baked, for a message.
std::string unbakable(const SpriteDocument& d, int object, int frame, const Pose& world) {
  const std::string where = quoted(d, object) + " in frame " + std::to_string(frame);
  // Negated so that a stretch that is not a number is reported here too. 255.4 rounds to 255 and
  // passes, 255.5 does not.
  if (!(std::round(world.stretch) <= 255)) return where + " would be stretched above 255 %";
  return where + " would lie beyond the 32767 pixels a position can reach";
}

bool finite(const Pose& pose) {
  return std::isfinite(pose.x) && std::isfinite(pose.y) && std::isfinite(pose.angle) && std::isfinite(pose.stretch);
}

// The fields of the family (as familyof lists it) in the frame, baked from
// their own values: all of them, or why one cannot be.
std::string bakefamily(const SpriteDocument& d, const std::vector<int>& family, int frame, std::vector<Fields>& baked) {
  // World poses of the family, composed from above its head down.
  std::vector<Pose> worlds(d.tiles.size());
  // The head's parent is outside the family, so its world pose is worked out separately; the
  // others find their parent's pose already in worlds, thanks to the family's order. worlds is
  // indexed by object, baked by place in the family.
  const int head = family.front(), parent = parentof(d, head);
  baked.clear();
  for (int i : family) {
    const Pose own = ownpose(d, i, frame);
    if (i == head) worlds[i] = parent == kNoParent ? own : compose(worldpose(d, parent, frame), own);
    else worlds[i] = compose(worlds[parentof(d, i)], own);
    const std::optional<Fields> fields = bake(worlds[i], pivotof(d, i), picturecentre(*d.tiles[i]));
    if (!fields) return unbakable(d, i, frame, worlds[i]);
    baked.push_back(*fields);
  }
  return "";
}

// baked[k] belongs to family[k], so this needs the very list that bakefamily was given.
void setfamilyfields(SpriteDocument& d, const std::vector<int>& family, int frame, const std::vector<Fields>& baked) {
  for (size_t k = 0; k < family.size(); ++k) setfields(*d.tiles[family[k]], frame, baked[k]);
}

}  // namespace

PicturePoint pivotof(const SpriteDocument& d, int object) {
  const Tile& t = *d.tiles[object];
  return hasjoint(d, object) ? pivotof(d.joints[object], t) : picturecentre(t);
}

int parentof(const SpriteDocument& d, int object) {
  return hasjoint(d, object) ? d.joints[object].parent : kNoParent;
}

Pose ownpose(const SpriteDocument& d, int object, int frame) {
  return hasjoint(d, object) ? d.joints[object].own[frame] : plainpose(*d.tiles[object], frame);
}

// Climbs to the topmost parent on every call; worldposes composes each object just once and suits
// callers that need them all.
Pose worldpose(const SpriteDocument& d, int object, int frame) {
  const int parent = parentof(d, object);
  const Pose own = ownpose(d, object, frame);
  return parent == kNoParent ? own : compose(worldpose(d, parent, frame), own);
}

std::vector<Pose> worldposes(const SpriteDocument& d, int frame) {
  std::vector<Pose> worlds(d.tiles.size());
  for (int i : parentsfirst(d)) {
    const int parent = parentof(d, i);
    const Pose own = ownpose(d, i, frame);
    worlds[i] = parent == kNoParent ? own : compose(worlds[parent], own);
  }
  return worlds;
}

// Climbs from the intended parent: meeting the child on the way means the child would end up above
// itself. A parent equal to the child is caught at the first step, and kNoParent gives false at
// once.
bool wouldloop(const SpriteDocument& d, int child, int parent) {
  // A chain longer than the list of objects has come round already.
  for (int up = parent, steps = 0; up != kNoParent && steps <= count(d); up = parentof(d, up), ++steps)
    if (up == child) return true;
  return false;
}

// Parents must be kNoParent or valid indices, as they are followed unchecked. A chain that runs
// into a loop without i in it stops by the step count; that loop is found when i reaches one of
// its own members.
bool parentsloop(const std::vector<Joint>& joints) {
  const int n = static_cast<int>(joints.size());
  for (int i = 0; i < n; ++i) {
    int up = joints[i].parent;
    for (int steps = 0; up != kNoParent && steps <= n; ++steps) {
      if (up == i) return true;
      up = joints[up].parent;
    }
  }
  return false;
}

// Adds just the missing joints, each from the tile at the index it is about to take, so calling it
// again changes nothing.
void givejoints(SpriteDocument& d) {
  while (d.joints.size() < d.tiles.size()) d.joints.push_back(plainjoint(*d.tiles[d.joints.size()]));
}

std::string setpivot(SpriteDocument& d, int object, PicturePoint pivot) {
  if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return "a pivot must be a finite point";
  givejoints(d);
  const PicturePoint old = pivotof(d, object);
  const Tile& t = *d.tiles[object];
  const int parent = parentof(d, object);
  for (int f = 0; f < kFrames; ++f) {
    // Taken before this frame's own poses change, because the children are fitted below to the
    // world poses they had.
    const std::vector<Pose> worlds = worldposes(d, f);
    // The new pivot's place on the picture as it is drawn, so that baking
    // the moved pose gives the fields it has now.
    const Fields fields = fieldsof(t, f);
    // Adding the difference keeps what the fields do not hold exactly: if the world x is 10.4, and
    // the fields give 10 for the old pivot and 15 for the new, the result is 15.4.
    Pose moved = worlds[object];
    const Pose drawnold = posefromfields(fields, old, picturecentre(t));
    const Pose drawnnew = posefromfields(fields, pivot, picturecentre(t));
    moved.x += drawnnew.x - drawnold.x;
    moved.y += drawnnew.y - drawnold.y;
    Joint& joint = d.joints[object];
    // The parent itself has not moved, so its world pose still holds. Where relative gives
    // nothing, the own pose stays as it was; the same goes for the children below.
    if (parent == kNoParent) joint.own[f] = moved;
    else if (const std::optional<Pose> own = relative(worlds[parent], moved)) joint.own[f] = *own;
    for (int c = 0; c < count(d); ++c)
      if (d.joints[c].parent == object)
        if (const std::optional<Pose> own = relative(moved, worlds[c])) d.joints[c].own[f] = *own;
  }
  d.joints[object].pivot = pivot;
  return "";
}

std::string setparent(SpriteDocument& d, int child, int parent) {
  if (parent == parentof(d, child)) return "";
  if (wouldloop(d, child, parent)) {
    if (parent == child) return quoted(d, child) + " cannot hang on itself";
    return quoted(d, child) + " cannot hang on " + quoted(d, parent) + ", which hangs on it";
  }
  // Collected for all frames before the document is touched, so a refusal in a late frame leaves
  // the joints as they were. The child keeps its world pose in every frame.
  std::array<Pose, kFrames> own;
  for (int f = 0; f < kFrames; ++f) {
    const Pose world = worldpose(d, child, f);
    // Without a parent the own pose is the world pose, so letting go cannot fail; removejoint
    // counts on that.
    if (parent == kNoParent) {
      own[f] = world;
      continue;
    }
    const std::optional<Pose> relativeown = relative(worldpose(d, parent, f), world);
    if (!relativeown)
      return quoted(d, parent) + " is stretched to nothing in frame " + std::to_string(f) + ", where " +
             quoted(d, child) + " could not keep its place on it";
    own[f] = *relativeown;
  }
  givejoints(d);
  d.joints[child].own = own;
  d.joints[child].parent = parent;
  return "";
}

std::string setownpose(SpriteDocument& d, int object, int frame, const Pose& own) {
  if (!finite(own) || own.stretch < 0) return "own values must be finite numbers and the stretch not negative";
  givejoints(d);
  const Pose old = d.joints[object].own[frame];
  // Stored before baking, since bakefamily reads it from the document, and put back on failure.
  // The fields are written once the whole family has baked, so no object moves without the others.
  d.joints[object].own[frame] = own;
  const std::vector<int> family = familyof(d, object);
  std::vector<Fields> baked;
  const std::string failure = bakefamily(d, family, frame, baked);
  if (!failure.empty()) {
    d.joints[object].own[frame] = old;
    return failure;
  }
  setfamilyfields(d, family, frame, baked);
  return "";
}

std::string placepivot(SpriteDocument& d, int object, int frame, double x, double y) {
  Pose own = ownpose(d, object, frame);
  const int parent = parentof(d, object);
  // A bare point in the form of a pose, so that relative can convert it; x and y are all that is
  // taken from the answer, and the object's other own values stay.
  const Pose point{x, y, 0, 100, false};
  const std::optional<Pose> place = parent == kNoParent ? point : relative(worldpose(d, parent, frame), point);
  if (!place)
    return quoted(d, parent) + " is stretched to nothing in frame " + std::to_string(frame) + ", where " +
           quoted(d, object) + " cannot move on it";
  own.x = place->x;
  own.y = place->y;
  return setownpose(d, object, frame, own);
}

std::optional<PicturePoint> picturepointat(const SpriteDocument& d, int object, int frame, double x, double y) {
  const Tile& t = *d.tiles[object];
  const PicturePoint centre = picturecentre(t);
  // The picture as drawn, its centre taken for its pivot.
  const Pose drawn = posefromfields(fieldsof(t, frame), centre, centre);
  // The answer is an offset from the centre in the picture's own terms: (5, 0) with the centre at
  // (20, 15) gives (25, 15). Nothing keeps it within the picture's edges.
  const std::optional<Pose> fromcentre = relative(drawn, {x, y, 0, 100, false});
  if (!fromcentre) return std::nullopt;
  return PicturePoint{centre.x + fromcentre->x, centre.y + fromcentre->y};
}

std::string rebake(SpriteDocument& d, int object) {
  const std::vector<int> family = familyof(d, object);
  // All frames are baked before any is written, so a failure in the last one leaves every field
  // unchanged.
  std::vector<std::vector<Fields>> baked(kFrames);
  for (int f = 0; f < kFrames; ++f) {
    const std::string failure = bakefamily(d, family, f, baked[f]);
    if (!failure.empty()) return failure;
  }
  for (int f = 0; f < kFrames; ++f) setfamilyfields(d, family, f, baked[f]);
  return "";
}

// The new tile must already stand at `at`, as its joint is made from it. Inserting at 2 leaves
// parent 1 alone and turns parent 2 into 3.
void insertjoint(SpriteDocument& d, int at) {
  if (d.joints.empty()) return;
  for (Joint& joint : d.joints)
    if (joint.parent >= at) ++joint.parent;
  // With fewer joints than `at` there is nothing to shift, and givejoints makes the joint later.
  if (at <= static_cast<int>(d.joints.size())) d.joints.insert(d.joints.begin() + at, plainjoint(*d.tiles[at]));
}

// Must run while the tile is still in the list: the loop counts tiles, and a tile gone early would
// leave the last joint unvisited.
void removejoint(SpriteDocument& d, int object) {
  if (d.joints.empty()) return;
  givejoints(d);
  // Children are let go first, keeping their world poses, so no joint names the object once it is
  // erased. Removing 2 then turns parent 3 into 2.
  for (int c = 0; c < count(d); ++c)
    if (d.joints[c].parent == object) setparent(d, c, kNoParent);
  d.joints.erase(d.joints.begin() + object);
  for (Joint& joint : d.joints)
    if (joint.parent > object) --joint.parent;
}

std::vector<int> fitjointstofields(SpriteDocument& d) {
  std::vector<int> fitted;
  if (d.joints.empty()) return fitted;
  givejoints(d);
  // World poses as they come out once fitted, parents before children.
  std::vector<std::array<Pose, kFrames>> worlds(d.tiles.size());
  for (int i : parentsfirst(d)) {
    Joint& joint = d.joints[i];
    const Tile& t = *d.tiles[i];
    const PicturePoint pivot = pivotof(d, i), centre = picturecentre(t);
    std::vector<int> moved;
    for (int f = 0; f < kFrames; ++f) {
      worlds[i][f] = joint.parent == kNoParent ? joint.own[f] : compose(worlds[joint.parent][f], joint.own[f]);
      // A pose that already bakes to the fields is kept, with whatever precision they lack. A
      // child whose parent was refitted is tested against the parent's new pose, so it may need
      // fitting though its own fields never changed.
      if (bakesto(worlds[i][f], pivot, centre, fieldsof(t, f))) continue;
      worlds[i][f] = posefromfields(fieldsof(t, f), pivot, centre);
      moved.push_back(f);
    }
    if (moved.empty()) continue;
    fitted.push_back(i);
    // Worked on as a copy, because one frame without a relative pose rejects them all.
    std::array<Pose, kFrames> own = joint.own;
    bool fits = true;
    for (int f : moved) {
      const std::optional<Pose> relativeown =
          joint.parent == kNoParent ? worlds[i][f] : relative(worlds[joint.parent][f], worlds[i][f]);
      fits = fits && relativeown.has_value();
      if (relativeown) own[f] = *relativeown;
    }
    if (fits) {
      joint.own = own;
    } else {
      // Cut loose, the object takes its world poses as its own in all frames, including those that
      // had not moved; objects hanging on it still compose from the same worlds.
      joint.parent = kNoParent;
      joint.own = worlds[i];
    }
  }
  // Found in parents-first order, given back in the order of the objects.
  std::sort(fitted.begin(), fitted.end());
  return fitted;
}
