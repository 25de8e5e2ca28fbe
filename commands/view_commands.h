// The View and Zoom menus.
#pragma once

// Switches between animation mode and single-bitmap mode.
void setpaintmode(bool on);
// Sets the magnification, 1, 2, 4 or 8, with its check mark.
void setzoom(int factor);
// The magnification `steps` doublings from `factor` (halvings for steps < 0),
// stopping at 1x and at 8x.
int steppedzoom(int factor, int steps);
// Zooms `steps` doublings in or out: + and -, the wheel over the canvas.
// With the pointer over the canvas the frame's pixel under it stays there,
// the pan following; elsewhere the pan stays, as with the Zoom menu.
void stepzoom(int steps);
// Magnifies the whole window 1, 2 or 3 times at once, with its check mark,
// and keeps the choice; says so when the window cannot be made so large or
// would not fit the screen.
void setwindowscale(int factor);
