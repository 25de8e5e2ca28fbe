#include "commands/frame_steps.h"

#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "document/document.h"

// From the list's selection: without objects to show, the list moves and
// the current frame stays, as a click on the list leaves it.
void stepframe(int by) {
  stopplayback();
  chooseframe(((dlg->framelist.Selection() + by) % kFrames + kFrames) % kFrames);
}

void gotostart() {
  stopplayback();
  chooseframe(exrange.start);
}

void gotofinish() {
  stopplayback();
  chooseframe(exrange.finish);
}
