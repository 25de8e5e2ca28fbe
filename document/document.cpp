/*
 * Holds the document's program-wide variables and the edits that keep them consistent. Inserting,
 * deleting and swapping objects change the Tile table and the names in step, then, once joints
 * exist, move the matching joint and rewrite the parent numbers in the rest. FrameValues copies an
 * object's per-frame arrays out of a Tile and back, and compares the two.
 */
#include "document/document.h"

#include <algorithm>
#include <cstring>
#include <utility>

Tile* tile[256];
uint8_t tiles = 0;
std::array<std::string, 256> objectnames;
std::array<std::string, kFrames> framenames;
uint8_t frame = 0;
ExportRange exrange;
FrameBoard* board = nullptr;
std::string documentpath;
DocumentExtension extension;

namespace {

bool samejoint(const Joint& a, const Joint& b) {
  if (a.pivot.has_value() != b.pivot.has_value() || (a.pivot && !(*a.pivot == *b.pivot))) return false;
  return a.parent == b.parent && a.own == b.own;
}

// Parent numbers as the objects' places change: `moved(p)` is where the
// object that stood at p stands now.
template <typename Moved>
void renumberparents(Moved moved) {
  for (Joint& j : extension.joints)
    if (j.parent != kNoParent) j.parent = moved(j.parent);
}

}  // namespace

bool DocumentExtension::operator==(const DocumentExtension& o) const {
  if (joints.size() != o.joints.size() || !(clips == o.clips) || keptchunks.size() != o.keptchunks.size()) return false;
  for (std::size_t i = 0; i < joints.size(); ++i)
    if (!samejoint(joints[i], o.joints[i])) return false;
  for (std::size_t i = 0; i < keptchunks.size(); ++i)
    if (keptchunks[i].tag != o.keptchunks[i].tag || keptchunks[i].data != o.keptchunks[i].data) return false;
  return true;
}

void insertobject(int at, Tile* t, const std::string& name) {
  // Runs from the end down so that no entry is overwritten before it has moved: with three objects
  // and at 1, slot 3 takes slot 2, then slot 2 takes slot 1. The caller makes sure there is room
  // for one more.
  for (int i = tiles; i > at; --i) {
    tile[i] = tile[i - 1];
    objectnames[i] = std::move(objectnames[i - 1]);
  }
  tile[at] = t;
  objectnames[at] = name;
  ++tiles;
  if (extension.joints.empty()) return;
  // Done before the new joint goes in, so only the old numbers shift: with at 2, parent 1 stays
  // and parent 2 becomes 3.
  renumberparents([at](int p) { return p >= at ? p + 1 : p; });
  Joint plain;
  for (int f = 0; f < kFrames; ++f) plain.own[f] = plainpose(*t, f);
  extension.joints.insert(extension.joints.begin() + at, plain);
}

void removeobject(int at) {
  delete tile[at];
  // Lowered first, so the loop's last read, tile[i + 1], is the old last entry.
  --tiles;
  for (int i = at; i < tiles; ++i) {
    tile[i] = tile[i + 1];
    objectnames[i] = std::move(objectnames[i + 1]);
  }
  tile[tiles] = nullptr;
  objectnames[tiles].clear();
  if (extension.joints.empty()) return;
  // Its children stay where they are, hanging on nothing; a save fits
  // their own values to where they stand.
  for (Joint& j : extension.joints)
    if (j.parent == at) j.parent = kNoParent;
  extension.joints.erase(extension.joints.begin() + at);
  // No joint names `at` any more, so the numbers above it just drop by one: with at 1, parent 3
  // becomes 2.
  renumberparents([at](int p) { return p > at ? p - 1 : p; });
}

void swapobjects(int a, int b) {
  std::swap(tile[a], tile[b]);
  std::swap(objectnames[a], objectnames[b]);
  if (extension.joints.empty()) return;
  std::swap(extension.joints[a], extension.joints[b]);
  // Holds even when one is the other's parent: with 0 the parent of 1, the child lands at 0 and
  // its parent number turns from 0 to 1.
  renumberparents([a, b](int p) { return p == a ? b : p == b ? a : p; });
}

void removeallobjects() {
  for (int i = 0; i < tiles; ++i) {
    delete tile[i];
    tile[i] = nullptr;
    objectnames[i].clear();
  }
  tiles = 0;
  extension = {};
}

void numberframes() {
  for (int f = 0; f < kFrames; ++f) framenames[f] = std::to_string(f);
}

FrameValues FrameValues::of(const Tile& t) {
  FrameValues v;
  // sizeof covers the whole array, so Tile's arrays must have the same length and element type.
  std::memcpy(v.x, t.x, sizeof v.x);
  std::memcpy(v.y, t.y, sizeof v.y);
  std::memcpy(v.angle, t.angle, sizeof v.angle);
  std::memcpy(v.stretch, t.stretch, sizeof v.stretch);
  std::memcpy(v.visible, t.visible, sizeof v.visible);
  std::memcpy(v.flip, t.flip, sizeof v.flip);
  return v;
}

void FrameValues::copyto(Tile& t) const {
  std::memcpy(t.x, x, sizeof x);
  std::memcpy(t.y, y, sizeof y);
  std::memcpy(t.angle, angle, sizeof angle);
  std::memcpy(t.stretch, stretch, sizeof stretch);
  std::memcpy(t.visible, visible, sizeof visible);
  std::memcpy(t.flip, flip, sizeof flip);
}

bool FrameValues::sameas(const Tile& t) const {
  return std::memcmp(t.x, x, sizeof x) == 0 && std::memcmp(t.y, y, sizeof y) == 0 &&
         std::memcmp(t.angle, angle, sizeof angle) == 0 && std::memcmp(t.stretch, stretch, sizeof stretch) == 0 &&
         std::memcmp(t.visible, visible, sizeof visible) == 0 && std::memcmp(t.flip, flip, sizeof flip) == 0;
}
