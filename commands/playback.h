// Playback: the frames of the export range, from its start to its finish,
// shown one after another on the canvas in a loop, at the frames per second
// the user chose. Frame k of a loop shows at k / fps seconds after the start
// by the kit's clock, at the first tick from then on: a slow redraw skips
// frames rather than slowing the animation, and nothing drifts however long
// it plays. A start after the finish plays on through 255 and 0 to the
// finish, as Page Down steps; a range of one frame shows that frame still.
//
// Each frame shown becomes the current frame as choosing it in the frame
// list does, so the list and the object's values follow it and stopping
// leaves the one on show current. Playing changes nothing of the document:
// whatever a control does while it plays, it does to the frame on show,
// once playback has stopped.
#pragma once

#include "kit/widget.h"

// The choice of View > "Playback speed...", in allegro.cfg's [cutout]
// section.
constexpr const char* kFpsKey = "fps";
constexpr int kDefaultFps = 12, kLowestFps = 1, kHighestFps = 60;
int playbackfps();
void setplaybackfps(int fps);

bool playing();
// Starts from the export range's start, in animation mode only.
void startplayback();
void stopplayback();
// View > Play and Stop, F5.
void toggleplayback();
// At every tick of the main window: shows the frame due, unless a click
// stops playback first. A press on the menus only opens them: their items
// stop it, Play among them.
void playbacktick();
// A key the editor hears: F5 starts or stops playback; while it plays any
// other key stops it first, and Escape does nothing more. True when the
// key was used up.
bool playbackkey(const MAS::Key& key);
