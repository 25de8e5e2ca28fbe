// A burst of presses: an arrow key nudging on the canvas (commands/nudge.h),
// or a wheel notch or a key on a scroller or a spin box, held down and
// repeating or worked again and again. Like a drag it is one undo step: the
// step stays open while each press follows the last within kBurstPause
// milliseconds, and a pause, a mouse button, undo, redo or any other step
// closes it. Each press's Change names the control worked, so that presses
// on another control start a step of their own.
#pragma once

constexpr long long kBurstPause = 1000;

// A press of the burst was made: its step stays open for the next one.
void continueburst();
// Whether the burst goes on, its step open for the next press: the main
// window leaves that step open meanwhile, though the mouse buttons are up.
bool bursting();
// A mouse button went down: the burst ends and its step takes no more.
void endburst();
