// True while one of the program's modal windows, or a kit selector, is up
// over the main dialog; the canvas then leaves dragging and painting alone.
#pragma once

extern bool popupped;
