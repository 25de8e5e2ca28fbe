#include "canvas/view.h"

#include <allegro.h>

#include "commands/main_window.h"

int zoom = 1;
bool paintmode = false;
int offx = 0, offy = 0;
int toffx = 0, toffy = 0;
bool rightmousedown = false;
int startx = 0, starty = 0;

int getbgcolor() {
  return makecol(static_cast<int>(dlg->bgredslider.GetPosition()), static_cast<int>(dlg->bggreenslider.GetPosition()),
                 static_cast<int>(dlg->bgblueslider.GetPosition()));
}

int gettransparency() { return static_cast<int>(dlg->transslider.GetPosition()); }

bool drawlastframe() { return dlg->onionskinbox.Selected(); }

bool crosshair() { return dlg->crosshairbox.Selected(); }
