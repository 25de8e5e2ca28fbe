#include "commands/nudge.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "commands/burst.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"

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
  tile[s]->x[frame] = moved(tile[s]->x[frame], dx);
  tile[s]->y[frame] = moved(tile[s]->y[frame], dy);
  dlg->canvas.Redraw();
  continueburst();
}
