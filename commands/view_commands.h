// The View and Zoom menus.
#pragma once

// Switches between animation mode and single-bitmap mode.
void setpaintmode(bool on);
// Sets the magnification, 1, 2, 4 or 8, with its check mark.
void setzoom(int factor);
