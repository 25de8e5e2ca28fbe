/*
 * Holds the canvas's shared zoom, pan and mode, and reads the view settings from their controls at
 * each call, keeping no copy.
 */
#include "canvas/view.h"

#include <allegro.h>

#include "kit/check_box.h"
#include "kit/slider.h"

int zoom = 1;
bool paintmode = false;
int offx = 0, offy = 0;
int toffx = 0, toffy = 0;
bool rightmousedown = false;
int startx = 0, starty = 0;
// Every pointer starts null, so the getters below may run only once the main window has set them.
ViewControls viewcontrols{};

int getbgcolor() {
  return makecol(static_cast<int>(viewcontrols.red->GetPosition()), static_cast<int>(viewcontrols.green->GetPosition()),
                 static_cast<int>(viewcontrols.blue->GetPosition()));
}

int gettransparency() { return static_cast<int>(viewcontrols.transparency->GetPosition()); }

bool drawlastframe() { return viewcontrols.onionskin->Selected(); }

bool crosshair() { return viewcontrols.crosshair->Selected(); }
