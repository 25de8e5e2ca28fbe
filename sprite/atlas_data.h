// The data beside a packed sheet, in the JSON layout that atlas loaders of
// game engines read: each frame's rectangle on its page, where its trimmed
// pixels stood in the untrimmed frame, how long it shows and where the
// canvas's origin lies in it; the page's file and size; and the clips as
// frame tags. One page is described as a hash of frames by name (or an
// array); several pages as a list of textures, each with its frames, as
// multi-page atlas loaders read them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sprite/packed_sheet.h"

// A run of the sheet's frames played in turn: a clip, or the export range.
// Its frames are keyed "<name> <n>", n counting from 0.
struct AtlasSection {
  std::string name;
  int first = 0, count = 0;  // the sheet's frames first .. first + count - 1
};

struct AtlasDescription {
  std::vector<AtlasSection> sections;  // in the sheet's order, together holding every frame
  bool tagged = false;                 // the sections are clips, listed as frame tags
  std::vector<std::string> pagefiles;  // each page's file name, as the data names it
  std::vector<int> durations;          // each frame's time on show, in milliseconds
  double pivotx = 0, pivoty = 0;       // the canvas's origin in an untrimmed frame, as fractions of it
  bool array = false;                  // frames as an array rather than a hash, on one page
};

nlohmann::ordered_json atlasdata(const PackedSheet& sheet, const AtlasDescription& description);
