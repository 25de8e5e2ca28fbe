// The window's X11 events read on the loop's own thread. Allegro's X11
// system reads them on a background thread that wakes every millisecond
// whether or not anything happens, which keeps an idle program busy; the kit
// stops that thread once its screen is open and reads the events once a
// tick instead, just before it looks at the keyboard and mouse.
#pragma once

#include <chrono>

namespace MAS {

// Stops Allegro's background thread; from then on ReadWindowEvents must be
// called regularly. Does nothing on any system but X11.
void TakeOverWindowEvents();
// Hands the events waiting for the window (keys, pointer, close button,
// exposure) to Allegro's handlers, and sends what was drawn to the display.
void ReadWindowEvents();
// Sleeps until `deadline`, or until the window has events to read if that
// comes first.
void WaitForWindowEvents(std::chrono::steady_clock::time_point deadline);

}  // namespace MAS
