#include "commands/playback.h"

#include <allegro.h>

#include <algorithm>

#include "canvas/input_state.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/preferences.h"
#include "document/session.h"
#include "kit/driver.h"

namespace {

// This file's part of the session.
Session::Playback& playback = session.playback;

long long now() { return MAS::CurrentDriver().Milliseconds(); }

void showdueframe() {
  const long long k = (now() - playback.startedat) * playback.fps / 1000;
  const int due = static_cast<int>((playback.first + k % playback.length) % kFrames);
  if (due == playback.shown) return;
  chooseframe(due);
  playback.shown = due;
}

// A press over the menu bar or an open menu belongs to the menus.
bool onthemenus() { return dlg->menubar.Selected() || dlg->menubar.Contains(dlg->GetMousePos()); }

}  // namespace

int playbackfps() { return preference(kFpsKey, kDefaultFps, kLowestFps, kHighestFps); }

void setplaybackfps(int fps) { setpreference(kFpsKey, std::clamp(fps, kLowestFps, kHighestFps)); }

bool playing() { return playback.on; }

void startplayback() {
  if (playback.on || paintmode) return;
  const int start = std::clamp(exrange.start, 0, kFrames - 1), finish = std::clamp(exrange.finish, 0, kFrames - 1);
  playback.on = true;
  playback.startedat = now();
  playback.first = start;
  playback.length = (finish - start + kFrames) % kFrames + 1;
  playback.fps = playbackfps();
  playback.shown = -1;
  // A rectangle waiting to be drawn would take the click that stops playback.
  if (setexrange) {
    setexrange = false;
    edgeset = false;
    resetBexrange();
  }
  dlg->viewmenu.SetItemText(VIEW_PLAY, "Stop");
  showdueframe();
}

void stopplayback() {
  if (!playback.on) return;
  playback.on = false;
  // The click that stops playback only stops it: the canvas lets it go by.
  if (dlg->GetMouse().b & 1) released = false;
  dlg->viewmenu.SetItemText(VIEW_PLAY, "Play");
}

void toggleplayback() {
  if (playback.on)
    stopplayback();
  else
    startplayback();
}

void playbacktick() {
  const int buttons = dlg->GetMouse().b;
  const bool pressed = (buttons & ~playback.lastbuttons) != 0;
  playback.lastbuttons = buttons;
  if (!playback.on) return;
  if (pressed && !onthemenus())
    stopplayback();
  else
    showdueframe();
}

bool playbackkey(const MAS::Key& key) {
  if (key.scancode == KEY_F5) {
    toggleplayback();
    return true;
  }
  if (!playback.on) return false;
  stopplayback();
  return key.scancode == KEY_ESC;
}
