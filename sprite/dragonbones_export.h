// The DragonBones export (spftool export OUT.dbjson or --format
// dragonbones, the editor's "Export sheet..."): the
// skeleton OUT_ske.json, its texture atlas OUT_tex.json and the atlas's
// picture OUT_tex.png, beside one another, OUT being the name given
// without its extension.
#pragma once

#include <string>
#include <vector>

#include "sprite/clip.h"
#include "sprite/safe_write.h"
#include "sprite/sprite_document.h"

// The three files' names for OUT, in the order above.
std::vector<std::string> dragonbonesfiles(const std::string& out);

// Writes the three files, all of them or none, the armature named `name`
// and playing each of `animations` at `fps`. The failure names the file at
// fault and why; its reason is "" once all are written.
WriteFailure exportdragonbones(const SpriteDocument& document, const std::string& name, const std::string& out,
                               const std::vector<Clip>& animations, double fps);
