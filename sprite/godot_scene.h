// A document as a Godot scene that plays its clips as animations: a root
// Node2D at the canvas's origin, a sprite node for each object nested as the
// objects hang on each other, its texture the object's picture beside the
// scene, its offset putting the pivot at the node's origin; and an
// AnimationPlayer with one looping animation per clip, whose discrete
// tracks set each object's own (parent-relative) pose in every frame.
//
// Godot draws with y growing downward, as the canvas does, and counts a
// rotation in radians clockwise on the screen: an angle of a steps is
// a * 2 pi / 256. The stretch is a uniform scale, stretch / 100. The mirror,
// upside down before the turn, is a negative scale along y, which Godot
// applies before the rotation, about the node's origin, and which turns the
// children's angles the other way, as the canvas does. Every sprite has a
// z_index of its place in the object list, relative to nothing, so the
// drawing order stays the list's whatever the nesting; textures are drawn
// unfiltered.
#pragma once

#include <string>
#include <vector>

#include "sprite/clip.h"
#include "sprite/sprite_document.h"

struct GodotSceneOptions {
  int version = 4;        // Godot 4 (text scene format 3) or Godot 3 (format 2)
  double fps = 12;
  std::string rootname;   // the root node's name
  std::string folder;     // the textures' folder, relative to the scene's
  std::vector<Clip> clips;  // one animation each, in this order
};

// Each object's texture file in the folder, unique and safe as a file name;
// "" for an object without a picture.
std::vector<std::string> godottexturenames(const SpriteDocument& document);

// The scene's text, or "" with `problem` saying why the document cannot be
// written as one (a name that is not UTF-8).
std::string godotscene(const SpriteDocument& document, const GodotSceneOptions& options, std::string& problem);
