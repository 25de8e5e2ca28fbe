// How the canvas shows the document: mode, zoom and pan, and the main
// window's controls that choose the background, the onion skin and the
// crosshair.
#pragma once

namespace MAS {
class CheckBox;
class Slider;
}  // namespace MAS

extern int zoom;             // magnification: 1, 2, 4 or 8
extern bool paintmode;       // "Edit single bitmap" mode is on
extern int offx, offy;       // committed pan, widget pixels
extern int toffx, toffy;     // pan of a right-button drag in progress
extern bool rightmousedown;  // a right-button pan is in progress
extern int startx, starty;   // pointer when the pan began, main-dialog pixels

// The controls the canvas reads as it draws; the main window names them as
// it is built.
struct ViewControls {
  const MAS::Slider* red;
  const MAS::Slider* green;
  const MAS::Slider* blue;
  const MAS::Slider* transparency;
  const MAS::CheckBox* onionskin;
  const MAS::CheckBox* crosshair;
};
extern ViewControls viewcontrols;

// The view settings, as those controls show them.
int getbgcolor();      // the three background sliders' colour
int gettransparency(); // the onion skin's alpha, 0 to 255
bool drawlastframe();  // Onionskin is ticked
bool crosshair();      // Crosshair is ticked
