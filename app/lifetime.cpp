#include "app/lifetime.h"

#include <allegro.h>

#include "canvas/input_state.h"
#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/history_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "commands/recovery.h"
#include "commands/title.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "document/popup_state.h"
#include "document/preferences.h"
#include "document/session.h"
#include "kit/install.h"

namespace {

// The session and the program-wide variables as the program starts with
// them, whatever an editor before this one left: so every test starts alike.
void startafresh() {
  session.reset();
  frame = 0;
  exrange = ExportRange{};
  documentpath.clear();
  numberframes();
  pinkmap.clear();
  zoom = 1;
  paintmode = false;
  offx = offy = toffx = toffy = 0;
  rightmousedown = false;
  startx = starty = 0;
  mousedown = false;
  released = true;
  rightreleased = true;
  setexrange = false;
  edgeset = false;
  popupped = false;
}

}  // namespace

void starteditor() {
  startafresh();
  MAS::SetWindowTitle("Cutout");
  board = new FrameBoard;
  board->count = 0;
  MyDialog* window = new MyDialog;
  dlg = window;
  session.history.setlimit(static_cast<std::size_t>(preference("undo_megabytes", 256, 1, 1 << 20)) << 20);
  session.history.onchange = [] {
    showhistory();
    showtitle();
  };
  session.history.onrestore = showview;
  session.history.reset();
  startrecovery();
}

void stopeditor() {
  stoprecovery();
  stopplayback();
  session.history.onchange = nullptr;
  session.history.onrestore = nullptr;
  session.history.clear();
  delete dlg;
  dlg = nullptr;
  // The layer's bitmap must go before Allegro does.
  drawlayer.Destroy();
  delete board;
  board = nullptr;
  removeallobjects();
}
