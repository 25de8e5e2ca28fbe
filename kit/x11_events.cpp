#include "kit/x11_events.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>

namespace MAS {

namespace {

// Allegro's X11 code asks its background manager to hold off the handlers
// while it changes shared state; with no background thread left there is
// nothing to hold off, only the count to keep.
int holds = 0;

// Takes the place of the background thread manager: Allegro's own shutdown
// still unregisters its handler and stops "its" thread through it.
bg_manager no_background_thread = {
    1,  // as multi-threaded as before, so that Allegro keeps its X11 locking
    [] { return 0; },
    [] {},
    [](bg_func) { return 0; },
    [](bg_func) { return 0; },
    [] { --holds; },
    [] { ++holds; },
    [] { return holds; },
};

}  // namespace

void TakeOverWindowEvents() {
  if (system_driver->id != SYSTEM_XWINDOWS || _unix_bg_man != &_bg_man_pthreads) return;
  _unix_bg_man->exit();
  _unix_bg_man = &no_background_thread;
}

void ReadWindowEvents() {
  if (_unix_bg_man == &no_background_thread) _xwin_handle_input();
}

}  // namespace MAS
