// Cutout: start-up and shutdown around the main window's modal loop. A
// sprite file named on the command line is opened as File > Load opens one.
#include <allegro.h>

#include "app/lifetime.h"
#include "commands/main_window.h"
#include "kit/install.h"

int main(int argc, char* argv[]) {
  if (MAS::Error e = MAS::InstallMASkinG("allegro.cfg")) e.Report();
  starteditor();
  if (argc > 1) dlg->openatstart = argv[1];
  dlg->Execute();
  stopeditor();
  MAS::ExitMASkinG();
  return 0;
}
END_OF_MAIN()
