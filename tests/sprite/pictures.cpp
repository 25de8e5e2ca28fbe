/*
 * Runs Allegro in memory for a whole test suite and makes and compares the pictures its tests use.
 * Allegro has to be installed, and the colour depth set, before a picture is made or a pixel read,
 * since getr, getg and getb decode by the current depth. Pictures are compared by red, green and
 * blue alone, row by row from the top, so the fourth byte of a pixel never counts as a difference.
 */
#include "pictures.h"

#include <allegro.h>

#include <cerrno>
#include <ostream>
#include <sstream>

void AllegroMemory::SetUpTestSuite() {
  ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
  set_color_depth(32);
}

void AllegroMemory::TearDownTestSuite() { allegro_exit(); }

std::unique_ptr<Tile> MakeTile(int w, int h, int r, int g, int b) {
  auto t = std::make_unique<Tile>();
  setcreationvalues(*t);
  t->Create(w, h);
  t->Clear(MAS::Color(r, g, b));
  // Set by hand, since composeframe leaves out objects without it.
  t->hasbitmap = true;
  return t;
}

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(const MAS::Bitmap& b, int x, int y) {
  int c = b.GetPixel(x, y);
  return {getr(c), getg(c), getb(c)};
}

std::string FirstDifference(const MAS::Bitmap& got, const MAS::Bitmap& want) {
  if (got.w() != want.w() || got.h() != want.h()) return "the sizes differ";
  for (int y = 0; y < want.h(); ++y)
    for (int x = 0; x < want.w(); ++x)
      if (!(PixelAt(got, x, y) == PixelAt(want, x, y))) {
        std::ostringstream os;
        os << "at " << x << ", " << y << ": " << PixelAt(got, x, y) << " instead of " << PixelAt(want, x, y);
        return os.str();
      }
  return "";
}

