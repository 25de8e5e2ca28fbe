/*
 * Reads and edits an object's pose relative to its parent through the rig, and shows the tile's
 * plain fields when there are no joints. An edit runs inside one Change. A refused edit comes back
 * as a text, which is reported before the controls are filled again from the values kept.
 */
#include "commands/own_values.h"

#include <algorithm>
#include <cmath>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/message.h"
#include "document/open_rig.h"
#include "sprite/rigging.h"

ShownValues shownvalues(int object, int frame) {
  const Tile& t = *tile[object];
  if (!hasjoints()) return {t.angle[frame], t.stretch[frame], t.flip[frame] != 0};
  Pose own;
  readrig([&](const SpriteDocument& d) { own = ownpose(d, object, frame); });
  // The remainder keeps its sign, hence the correction below: -3 becomes 253, while 255.6 rounds
  // to 256 and becomes 0.
  const int angle = static_cast<int>(std::lround(own.angle)) % 256;
  return {angle < 0 ? angle + 256 : angle, static_cast<int>(std::clamp(std::lround(own.stretch), 0L, 255L)),
          own.flip};
}

void editownpose(const std::string& name, const Gesture& gesture, const std::function<void(Pose&)>& edit) {
  const int s = selected();
  std::string failure;
  {
    // The block ends this Change before any message goes up.
    Change change(name, gesture);
    failure = rig([&](SpriteDocument& d) {
      Pose own = ownpose(d, s, frame);
      edit(own);
      return setownpose(d, s, frame, own);
    });
    dlg->canvas.Redraw();
  }
  if (failure.empty()) return;
  showmessage("Cannot change the values", name + " is refused:", failure, "The values stay as they were.");
  fillobjvalues();
  dlg->objvalues.Redraw();
}
