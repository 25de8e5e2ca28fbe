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

void insertobject(int at, Tile* t, const std::string& name) {
  for (int i = tiles; i > at; --i) {
    tile[i] = tile[i - 1];
    objectnames[i] = std::move(objectnames[i - 1]);
  }
  tile[at] = t;
  objectnames[at] = name;
  ++tiles;
}

void removeobject(int at) {
  delete tile[at];
  --tiles;
  for (int i = at; i < tiles; ++i) {
    tile[i] = tile[i + 1];
    objectnames[i] = std::move(objectnames[i + 1]);
  }
  tile[tiles] = nullptr;
  objectnames[tiles].clear();
}

void swapobjects(int a, int b) {
  std::swap(tile[a], tile[b]);
  std::swap(objectnames[a], objectnames[b]);
}

void removeallobjects() {
  for (int i = 0; i < tiles; ++i) {
    delete tile[i];
    tile[i] = nullptr;
    objectnames[i].clear();
  }
  tiles = 0;
}

void numberframes() {
  for (int f = 0; f < kFrames; ++f) framenames[f] = std::to_string(f);
}

FrameValues FrameValues::of(const Tile& t) {
  FrameValues v;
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
