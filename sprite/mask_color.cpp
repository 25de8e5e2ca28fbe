/*
 * Both functions work in Allegro's current colour depth, so set that first.
 */
#include "sprite/mask_color.h"

#include <allegro.h>

int maskcolor() { return makecol(255, 0, 255); }

bool ismaskcolor(int color) { return getr(color) == 255 && getg(color) == 0 && getb(color) == 255; }
