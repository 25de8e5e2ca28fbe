// Cutout: start-up and shutdown around the main window's modal loop.
#include <allegro.h>

#include "app/lifetime.h"
#include "app/main_window.h"
#include "kit/install.h"

int main() {
  if (MAS::Error e = MAS::InstallMASkinG("allegro.cfg")) e.Report();
  starteditor();
  dlg->Execute();
  stopeditor();
  MAS::ExitMASkinG();
  return 0;
}
END_OF_MAIN()
