// How the canvas shows the document: mode, zoom and pan.
#pragma once

extern int zoom;             // magnification: 1, 2, 4 or 8
extern bool paintmode;       // "Edit single bitmap" mode is on
extern int offx, offy;       // committed pan, widget pixels
extern int toffx, toffy;     // pan of a right-button drag in progress
extern bool rightmousedown;  // a right-button pan is in progress
extern int startx, starty;   // pointer when the pan began, main-dialog pixels
