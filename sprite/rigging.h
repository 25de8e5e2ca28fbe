// Rigging a document: what each user action on pivots, parents and own
// values does to a SpriteDocument's joints and to the fields its Tiles hold,
// so that the two always agree: every object's fields are its world pose
// (sprite/joints.h) baked.
//
// Setting a pivot or a parent, and removing an object, keep every picture
// where it is in every frame: they change own values, never fields. Changing
// an own value moves the object and everything hanging on it, and bakes
// them anew. Each action either happens whole or changes nothing and says
// why, in words for a message.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sprite/joints.h"
#include "sprite/sprite_document.h"

// The object's joint as it stands, plain ones included.
PicturePoint pivotof(const SpriteDocument& d, int object);
int parentof(const SpriteDocument& d, int object);
Pose ownpose(const SpriteDocument& d, int object, int frame);
// Where the object's pivot stands in the frame, and how it is turned,
// stretched and mirrored there, exactly.
Pose worldpose(const SpriteDocument& d, int object, int frame);
// Every object's world pose in the frame, each parent composed once.
std::vector<Pose> worldposes(const SpriteDocument& d, int frame);

// Whether hanging `child` on `parent` would close a loop: the parent is the
// child itself or hangs on it, however far up.
bool wouldloop(const SpriteDocument& d, int child, int parent);
// Whether any object's chain of parents comes back to it.
bool parentsloop(const std::vector<Joint>& joints);

// Gives every object a joint of its own, plain for those that had none.
void givejoints(SpriteDocument& d);

// The pivot moves to `pivot` (picture pixels); the picture stays where it
// is in every frame, and so do the objects hanging on it.
std::string setpivot(SpriteDocument& d, int object, PicturePoint pivot);
// Hangs `child` on `parent`, or on nothing with kNoParent. The child stays
// where it is in every frame: its own values are taken anew in the parent's
// frame of reference. Refused when it would close a loop, or where the
// parent is stretched to nothing, which no own values could undo.
std::string setparent(SpriteDocument& d, int child, int parent);
// The object's own values in the frame become `own`: it and every object
// hanging on it, however far down, move with them and are baked anew.
// Refused when a field cannot hold a pose that follows (a stretch above
// 255 % once multiplied by the parents', a position beyond -32768..32767).
std::string setownpose(SpriteDocument& d, int object, int frame, const Pose& own);
// Drags the object's pivot to the frame point (x, y) in the frame: its own
// position changes, in its parent's frame of reference, and its own angle,
// stretch and flip stay. Refused as setownpose refuses, and where the
// parent is stretched to nothing.
std::string placepivot(SpriteDocument& d, int object, int frame, double x, double y);
// The point of the object's picture drawn at the frame point (x, y) in the
// frame, as the canvas draws it; none when it is stretched to nothing. A
// pointer's place becomes a pivot this way.
std::optional<PicturePoint> picturepointat(const SpriteDocument& d, int object, int frame, double x, double y);
// Bakes the object and everything hanging on it anew in every frame, as
// after its picture changed (the centre moved away from a set pivot).
std::string rebake(SpriteDocument& d, int object);

// Keeping joints in step with the list of objects. insertjoint: tiles[at]
// was just inserted (a plain object); parents after it are renumbered.
// removejoint: before tiles[object] is taken out, the objects hanging on it
// are let go where they stand, and the joints after it renumbered.
void insertjoint(SpriteDocument& d, int at);
void removejoint(SpriteDocument& d, int object);

// Where an object's fields are not its world pose baked (a program that
// knows no joints changed them), the fields win: that object's own values
// are fitted to them, and those of everything hanging on it keep it where
// the file draws it. Returns the objects so fitted, in the list's order.
// An object whose parent is stretched to nothing where the fields show it
// cannot be fitted under it, and is let go of its parent.
std::vector<int> fitjointstofields(SpriteDocument& d);
