#include "commands/nudge.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "commands/burst.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/open_rig.h"
#include "sprite/rigging.h"

namespace {

// What the bursts' gestures name as the control worked: not the canvas,
// so that a drag right after a burst is a step of its own.
const char arrowkeys = 0;

int16_t moved(int16_t position, int by) {
  const int limit = std::numeric_limits<int16_t>::max(), low = std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(std::clamp(position + by, low, limit));
}

}  // namespace

void nudge(int dx, int dy) {
  const int s = selected();
  if (s < 0) return;
  Change change("move " + selectedname(), {&arrowkeys, tile[s], frame});
  if (hasjoints()) {
    // A pixel on the screen, whichever way its parent is turned; a place
    // no field can hold is not taken.
    rig([&](SpriteDocument& d) {
      const Pose world = worldpose(d, s, frame);
      return placepivot(d, s, frame, world.x + dx, world.y + dy);
    });
  } else {
    tile[s]->x[frame] = moved(tile[s]->x[frame], dx);
    tile[s]->y[frame] = moved(tile[s]->y[frame], dy);
  }
  dlg->canvas.Redraw();
  continueburst();
}
