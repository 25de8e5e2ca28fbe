// The Godot export (spftool export OUT.tscn, the editor's "Export sheet..."):
// the document as a Godot scene (sprite/godot_scene.h) with each object's
// picture as a PNG in OUT_files beside it.
#pragma once

#include <string>
#include <vector>

#include "sprite/clip.h"
#include "sprite/safe_write.h"
#include "sprite/sprite_document.h"

// Writes the scene and its textures, all of them or none. The failure names
// the file at fault and why; its reason is "" once all are written.
WriteFailure exportgodot(const SpriteDocument& document, const std::string& out, const std::vector<Clip>& clips,
                         int version, double fps);
