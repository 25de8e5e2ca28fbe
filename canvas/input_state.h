// What the canvas remembers of the mouse between ticks.
#pragma once

extern bool mousedown;   // left button as seen at the previous tick
extern bool released;    // the left button was seen up since the last modal window or the click that stopped playback
extern bool rightreleased;  // the right button was seen up since a press that belonged to a menu or a window
extern bool setexrange;  // the next left drag draws the export rectangle
extern bool edgeset;     // its first corner is placed and the button still held
