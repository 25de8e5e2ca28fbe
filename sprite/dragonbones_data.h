// A document as DragonBones data (the JSON format 5.5 that DragonBones'
// runtimes load): a skeleton, and a texture atlas that holds the objects'
// pictures. Game engines then play the animation from a few small pictures
// and their poses instead of baked frames.
//
// The skeleton has one armature: a root bone at the frame's origin, then a
// bone per object, hanging on its parent's bone (or the root), with the
// object's slot (its picture) on it; the slots keep the object list's
// drawing order. Each clip becomes an animation that loops, with a
// translate, rotate and scale key in every frame (no tween between them, as
// the canvas shows them) and a display key that hides the slot where the
// object is hidden. The keys are the object's own values, taken from its
// parent's pivot: positions in pixels; angles in degrees, clockwise on the
// screen since y grows downward, as 256 steps make 360; the stretch as the
// same scale along both axes; and the mirror, upside down before the turn
// about the pivot, as a negative vertical scale of the bone, which its
// runtimes compose exactly so. A bone's rest pose is left plain, for these
// runtimes add an animation's values to it.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/clip.h"
#include "sprite/sprite_document.h"

struct DragonBonesData {
  nlohmann::ordered_json skeleton;  // the _ske.json
  nlohmann::ordered_json atlas;     // the _tex.json, naming its picture
  // The atlas's picture: each object's picture once, with a pixel of mask
  // colour (transparent once written as PNG) around it so that filtering
  // takes nothing from a neighbour.
  MAS::Bitmap texture;
};

// Makes the data of the document, named `name` (the armature's and the
// data's), whose atlas picture will be the file `texturefile`; each of
// `animations` is played at `fps` frames a second. Returns "" or, when the
// pictures do not fit on one texture or there is no memory for it, why not.
std::string dragonbonesdata(const SpriteDocument& document, const std::string& name, const std::string& texturefile,
                            const std::vector<Clip>& animations, double fps, DragonBonesData& data);
