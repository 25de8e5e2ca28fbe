#include "app/lifetime.h"

#include <allegro.h>

#include "canvas/paint.h"
#include "commands/history_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "commands/recovery.h"
#include "document/document.h"
#include "document/history.h"
#include "document/preferences.h"
#include "kit/install.h"

void starteditor() {
  MAS::SetWindowTitle("Cutout");
  board = new FrameBoard;
  board->count = 0;
  color = makecol(0, 0, 0);
  numberframes();
  choosetool(Tool::PEN);
  MyDialog* window = new MyDialog;
  dlg = window;
  history.setlimit(static_cast<std::size_t>(preference("undo_megabytes", 256, 1, 1 << 20)) << 20);
  history.onchange = showhistory;
  history.onrestore = showview;
  history.reset();
  startrecovery();
}

void stopeditor() {
  stoprecovery();
  stopplayback();
  history.onchange = nullptr;
  history.onrestore = nullptr;
  history.clear();
  delete dlg;
  dlg = nullptr;
  // The layer's bitmap must go before Allegro does.
  drawlayer.Destroy();
  delete board;
  board = nullptr;
  removeallobjects();
}
