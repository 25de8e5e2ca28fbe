// The open document seen as a SpriteDocument for rigging (sprite/rigging.h):
// its objects borrowed from the table, its joints lent from `extension` for
// the length of one call. A document without joints is edited by its fields
// as it always was; the first pivot or parent set gives it joints, and from
// then on the editor changes own values, which carry every descendant.
#pragma once

#include <functional>
#include <string>

#include "sprite/sprite_document.h"

// Whether the open document has joints.
bool hasjoints();

// Runs `action` on the open document; its joints come back to `extension`
// whatever it does. Returns what the action returns: "" when done, else why
// it was refused.
std::string rig(const std::function<std::string(SpriteDocument&)>& action);
// Takes in whatever moved objects by their fields alone (a pasted frame, a
// parent deleted, a picture of another size): their own values are fitted
// to where the fields put them (sprite/rigging.h, fitjointstofields). The
// rigging actions keep the two in step themselves; fitting every frame on
// each of a drag's ticks would cost a long chain a redraw's time.
void fitjoints();
// Reads the open document without changing it.
void readrig(const std::function<void(const SpriteDocument&)>& reader);
