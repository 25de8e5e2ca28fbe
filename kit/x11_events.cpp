#include "kit/x11_events.h"

#include <allegro.h>
#include <poll.h>
#include <allegro/internal/aintern.h>
#include <allegro/platform/aintunix.h>
#include <xalleg.h>

#include <thread>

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
  if (_unix_bg_man != &no_background_thread) return;
  // Allegro's handler begins with a round trip to the server (XSync), which
  // an idle window would pay at every tick for nothing. Flushing what was
  // drawn and reading what has come, without waiting, is enough to know
  // whether there is anything to handle.
  XLOCK();
  const int waiting = _xwin.display ? XEventsQueued(_xwin.display, QueuedAfterFlush) : 0;
  XUNLOCK();
  if (waiting > 0) _xwin_handle_input();
}

void WaitForWindowEvents(std::chrono::steady_clock::time_point deadline) {
  using namespace std::chrono;
  if (_unix_bg_man != &no_background_thread || !_xwin.display) {
    std::this_thread::sleep_until(deadline);
    return;
  }
  XLOCK();
  const int waiting = XEventsQueued(_xwin.display, QueuedAfterFlush);
  pollfd connection{ConnectionNumber(_xwin.display), POLLIN, 0};
  XUNLOCK();
  if (waiting > 0) return;
  const auto left = ceil<milliseconds>(deadline - steady_clock::now());
  if (left.count() > 0) poll(&connection, 1, static_cast<int>(left.count()));
}

}  // namespace MAS
