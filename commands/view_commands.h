// The View and Zoom menus.
#pragma once

// Switches between animation mode and single-bitmap mode.
void setpaintmode(bool on);
// Sets the magnification, 1, 2, 4 or 8, with its check mark.
void setzoom(int factor);
// Magnifies the whole window 1, 2 or 3 times at once, with its check mark,
// and keeps the choice; says so when the window cannot be made so large.
void setwindowscale(int factor);
