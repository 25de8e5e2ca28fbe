/*
 * Checks the export range and the selection, then fills the frames between the two key frames
 * inside one Change. Without joints each tile is tweened directly. With joints the work goes
 * through the open rig, which can refuse a pose, so the tiles and joints are saved first and put
 * back on refusal.
 */
#include "commands/tween_commands.h"

#include <string>
#include <vector>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/history.h"
#include "document/message.h"
#include "document/open_rig.h"
#include "sprite/rigging.h"

namespace {

// Tweens own values, so that what hangs on an object turns with it instead
// of cutting across it; whole or not at all.
std::string tweenownvalues(bool everyobject, int start, int finish, Easing easing) {
  // Every tile is saved, not just the selected one, because posing one object also moves what
  // hangs on it.
  std::vector<FrameValues> fields;
  for (int i = 0; i < tiles; ++i) fields.push_back(FrameValues::of(*tile[i]));
  const std::vector<Joint> joints = extension.joints;
  const std::string failure = rig([&](SpriteDocument& d) {
    for (int i = 0; i < tiles; ++i) {
      if (!everyobject && i != selected()) continue;
      // Both key poses are read before the loop, which sets poses only for the frames strictly
      // between them.
      const Pose a = ownpose(d, i, start), b = ownpose(d, i, finish);
      for (int k = start + 1; k < finish; ++k) {
        // Visibility is not blended: each frame between takes the start frame's.
        tile[i]->visible[k] = tile[i]->visible[start];
        const std::string refused = setownpose(d, i, k, tweenpose(a, b, k, start, finish, easing));
        if (!refused.empty()) return refused;
      }
    }
    return std::string();
  });
  // An empty string means success; otherwise the values and joints saved above replace whatever
  // was set before the refusal.
  if (failure.empty()) return failure;
  for (int i = 0; i < tiles; ++i) fields[i].copyto(*tile[i]);
  extension.joints = joints;
  return failure;
}

}  // namespace

void tweenobjects(bool everyobject, Easing easing) {
  const int start = exrange.start, finish = exrange.finish;
  if (selected() < 0) {
    showmessage("Nothing to tween", "No object is selected.");
    return;
  }
  const std::string frames = std::to_string(start) + "-" + std::to_string(finish);
  if (start > finish) {
    showmessage("Nothing to tween",
                "The start (" + std::to_string(start) + ") comes after the finish (" + std::to_string(finish) + ").",
                "SET START and SET FINISH choose the two key frames.");
    return;
  }
  // From 4 to 5 nothing lies between, as 5 <= 4 + 1; from 4 to 6 frame 5 does.
  if (finish <= start + 1) {
    showmessage("Nothing to tween", "No frame lies between the start and the finish (" + frames + ").",
                "SET START and SET FINISH choose the two key frames.");
    return;
  }
  const std::string name = "tween " + (everyobject ? std::string("every object") : selectedname()) + " " + frames;
  std::string failure;
  {
    // The block ends the Change before a refusal is reported below.
    Change change(name);
    if (hasjoints()) {
      failure = tweenownvalues(everyobject, start, finish, easing);
    } else if (everyobject) {
      for (int i = 0; i < tiles; ++i) tween(*tile[i], start, finish, easing);
    } else {
      tween(*tile[selected()], start, finish, easing);
    }
    fillobjvalues();
    dlg->objvalues.Redraw();
    dlg->canvas.Redraw();
  }
  if (!failure.empty()) showmessage("Cannot tween", "The " + name + " is refused:", failure, "No frame has changed.");
}
