/*
 * Gives each frame its number, from "0", as its name, and appends objects with their names in
 * step.
 */
#include "sprite/sprite_document.h"

#include <utility>

SpriteDocument::SpriteDocument() {
  for (int f = 0; f < kFrames; ++f) framenames[f] = defaultframename(f);
}

Tile& SpriteDocument::addobject(std::string name) {
  owned.push_back(std::make_unique<Tile>());
  names.push_back(std::move(name));
  // The Tile lives on the heap, so this pointer survives when `owned` reallocates.
  tiles.push_back(owned.back().get());
  return *owned.back();
}

std::string defaultframename(int frame) { return std::to_string(frame); }
