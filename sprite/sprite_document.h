// A whole document as one value, apart from the window: what a sprite file
// holds. The sprite file reader fills one, Load puts it in place of the
// open document, and Save gathers one from the open document to write it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sprite/clip.h"
#include "sprite/joints.h"
#include "sprite/tile.h"

// Objects beyond this cannot be counted in the sprite file's object count,
// nor in the editor's 8-bit one.
constexpr int kMaxObjects = 255;

// A chunk of the sprite file's extension (sprite/file_extension.h) kept as
// it was read: its four-letter tag and its data.
struct KeptChunk {
  std::string tag;
  std::vector<uint8_t> data;
};

struct SpriteDocument {
  SpriteDocument();

  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;          // the export rectangle's corners
  std::array<std::string, kFrames> framenames;  // as the frame list shows them
  std::vector<std::string> names;               // names[i] names tiles[i]
  // The objects in drawing order, as the placement functions take them. A
  // value that was read owns them through `owned`; a value gathered from the
  // open document borrows the editor's and owns none.
  std::vector<Tile*> tiles;
  std::vector<std::unique_ptr<Tile>> owned;
  // joints[i] is tiles[i]'s pivot, parent and own values. Objects past its
  // end are plain: centred pivot, no parent, own values their fields; a
  // document without joints leaves it empty (sprite/rigging.h fills it).
  std::vector<Joint> joints;
  std::vector<Clip> clips;  // in the order the user made them
  // Chunks of the file's extension that this version does not know, in the
  // order read, written back as they came so that a later version's data
  // survives a save.
  std::vector<KeptChunk> keptchunks;

  // Appends an object the value owns.
  Tile& addobject(std::string name);
};

// What a frame is called until it is renamed: its number.
std::string defaultframename(int frame);
