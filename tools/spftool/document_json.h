// A whole document as JSON, for `spftool info --json`: the rectangle, all
// 256 frame names and every object with its name, path, picture size (or
// null), pivot, parent (its name, or null), its values in all 256 frames as
// the file's fields hold them, and its own and world poses in every frame
// as exact numbers (the world pose is where its pivot stands).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "sprite/json_text.h"
#include "sprite/sprite_document.h"

// Keys keep the order they are written in.
nlohmann::ordered_json documentjson(const SpriteDocument& document);
