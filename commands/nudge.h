// The arrow keys on the canvas: the selected object moves a pixel in the
// current frame, ten with Shift. A burst of presses is one undo step
// (commands/burst.h).
#pragma once

// Moves the selected object by dx, dy in the current frame, as far as a
// position goes (-32768 to 32767); nothing without objects.
void nudge(int dx, int dy);
