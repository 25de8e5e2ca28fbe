// How the canvas shows the document: mode, zoom and pan.
#pragma once

extern int zoom;             // magnification: 1, 2, 4 or 8
extern bool paintmode;       // "Edit single bitmap" mode is on
extern int offx, offy;       // committed pan, widget pixels
extern int toffx, toffy;     // pan of a right-button drag in progress
extern bool rightmousedown;  // a right-button pan is in progress
extern int startx, starty;   // pointer when the pan began, main-dialog pixels

// The view settings, as the main window's controls show them.
int getbgcolor();      // the three background sliders' colour
int gettransparency(); // the onion skin's alpha, 0 to 255
bool drawlastframe();  // Onionskin is ticked
bool crosshair();      // Crosshair is ticked
