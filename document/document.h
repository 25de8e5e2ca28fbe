// The document: the objects in list order with their names, the frame
// names, the current frame, the export range and the one-frame clipboard.
// The document owns the names: the main window's object list and frame list
// only show them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "sprite/clip.h"
#include "sprite/export_range.h"
#include "sprite/joints.h"
#include "sprite/sprite_document.h"
#include "sprite/tile.h"

// Six values for each of 256 entries, as Tile holds them: an object's
// values in each of its frames (what undo keeps of it), or the values of
// each object in one frame (the one-frame clipboard).
struct FrameValues {
  int16_t x[kFrames];
  int16_t y[kFrames];
  uint8_t angle[kFrames];
  uint8_t stretch[kFrames];
  uint8_t visible[kFrames];
  uint8_t flip[kFrames];

  // An object's values in its frames, and back.
  static FrameValues of(const Tile& t);
  void copyto(Tile& t) const;
  bool sameas(const Tile& t) const;
};

// One frame's values of the first `count` objects, by table index.
struct FrameBoard : FrameValues {
  int16_t count;
};
static_assert(sizeof(FrameBoard) == 2050, "the clipboard is one frame record of 256 objects");

extern Tile* tile[256];     // objects in list order; entries from `tiles` on hold none
extern uint8_t tiles;       // number of objects, at most kMaxObjects
extern std::array<std::string, 256> objectnames;   // objectnames[i] names tile[i]
extern std::array<std::string, kFrames> framenames;  // a frame's name is its number until renamed
extern uint8_t frame;       // current frame; follows the frame list's selection
extern ExportRange exrange; // what "Export as bmp" writes
extern FrameBoard* board;   // filled by COPY FRAME, allocated at start-up
extern std::string documentpath;

// What the sprite file's extension holds beside the objects: each object's
// joint (joints[i] is tile[i]'s; empty while no object has one), the clips,
// and the chunks of a later version, kept to be written back. The canvas
// edits the objects' fields, which stay their world poses; a save fits the
// joints to them (sprite/rigging.h, fitjointstofields).
struct DocumentExtension {
  std::vector<Joint> joints;
  std::vector<Clip> clips;
  std::vector<KeptChunk> keptchunks;
  bool operator==(const DocumentExtension& o) const;
};
extern DocumentExtension extension;  // the sprite file the document was loaded from or last saved to; "" for none

// The objects' table, their names and their joints change together.
// Puts `t`, named `name`, at index `at`, the objects from there on moving up.
void insertobject(int at, Tile* t, const std::string& name);
// Deletes the object at `at`, the objects after it moving down.
void removeobject(int at);
void swapobjects(int a, int b);
// Deletes every object.
void removeallobjects();
// Every frame named after its number again.
void numberframes();
