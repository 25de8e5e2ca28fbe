#include "canvas/view.h"

int zoom = 1;
bool paintmode = false;
int offx = 0, offy = 0;
int toffx = 0, toffy = 0;
bool rightmousedown = false;
int startx = 0, starty = 0;
