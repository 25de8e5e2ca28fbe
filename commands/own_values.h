// The selected object's values as the user edits them in a document with
// joints: its own values, taken in its parent's frame of reference, which
// carry every object hanging on it. A document without joints edits the
// fields themselves (commands/value_commands.h, commands/nudge.h, the
// canvas's drag), exactly as before joints existed.
#pragma once

#include <functional>
#include <string>

#include "document/history.h"
#include "sprite/joints.h"

// The angle, stretch and flip the controls show for the object in the
// frame: its own values rounded as the fields hold them in a document with
// joints, its fields otherwise.
struct ShownValues {
  int angle;    // 0..255
  int stretch;  // 0..255
  bool flip;
};
ShownValues shownvalues(int object, int frame);

// Changes the selected object's own values in the current frame by `edit`,
// as the step `name` joined by `gesture`: it and everything hanging on it
// move. A change that a field cannot hold is refused with a message, and
// the controls go back to the values kept.
void editownpose(const std::string& name, const Gesture& gesture, const std::function<void(Pose&)>& edit);
