/*
 * Packs and unpacks channels in Allegro's current colour depth, which must not change in between.
 */
#include "kit/pictures/color.h"

#include <allegro.h>

namespace MAS {

Color::Color(int r, int g, int b) : value_(makecol(r, g, b)) {}

int Color::r() const { return getr(value_); }
int Color::g() const { return getg(value_); }
int Color::b() const { return getb(value_); }

}  // namespace MAS
