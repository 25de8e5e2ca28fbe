// Sprite-sheet metadata in the JSON-array layout that game engines' atlas
// importers read: each frame's name, its rectangle in the sheet and how
// long it shows, and the sheet's file name and size.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "sprite/frame_strip.h"
#include "sprite/sprite_document.h"

// `image` is the sheet's file name; durations[k] is frame start + k's time
// in milliseconds.
nlohmann::ordered_json sheetdata(const SpriteDocument& document, const ExportRange& range, const StripLayout& layout,
                                 const std::string& image, const std::vector<int>& durations);
