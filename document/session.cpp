/*
 * Defines the one session and its return to starting values.
 */
#include "document/session.h"

#include <allegro.h>

Session session;

void Session::reset() {
  // Cleared singly, since assigning a fresh Recovery would replace files too.
  recovery.startfailure.clear();
  recovery.failure.clear();
  recovery.reporting = false;
  recovery.ondisk = false;
  recovery.writtenversion = 0;
  recovery.writtenat = 0;
  recovery.interval = 0;
  recovery.writing.reset();
  playback = Playback{};
  burst = Burst{};
  paint = Paint{};
  paint.color = makecol(0, 0, 0);
}
