#include "app/lifetime.h"

#include <allegro.h>

#include "app/main_window.h"
#include "canvas/paint.h"
#include "document/document.h"
#include "kit/install.h"

void starteditor() {
  MAS::SetWindowTitle("Cutout");
  board = new FrameBoard;
  board->count = 0;
  color = makecol(0, 0, 0);
  MyDialog* window = new MyDialog;
  dlg = window;
}

void stopeditor() {
  delete dlg;
  dlg = nullptr;
  // The layer's bitmap must go before Allegro does.
  drawlayer.Destroy();
  delete board;
  board = nullptr;
  for (int i = 0; i < tiles; ++i) delete tile[i];
  tiles = 0;
}
