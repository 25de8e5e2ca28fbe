// The arrow keys on the canvas: the selected object moves a pixel in the
// current frame, ten with Shift. A burst of presses, a key held down and
// repeating or tapped again and again, is one undo step as a drag is: the
// step stays open while each press follows the last within kNudgePause
// milliseconds, and a pause, a mouse button, undo, redo or any other step
// closes it.
#pragma once

constexpr long long kNudgePause = 1000;

// Moves the selected object by dx, dy in the current frame, as far as a
// position goes (-32768 to 32767); nothing without objects.
void nudge(int dx, int dy);
// Whether the burst goes on, its step open for the next press: the main
// window leaves that step open meanwhile, though the mouse buttons are up.
bool nudging();
// A mouse button went down: the burst ends and its step takes no more.
void endnudging();
