/*
 * Starts Allegro with no system driver for a suite, makes one-colour tiles with plain values in
 * every frame, and splits pixels into channels for comparing and printing.
 */
#include "pictures.h"

#include <allegro.h>

#include <cerrno>
#include <cstring>
#include <ostream>

void AllegroMemory::SetUpTestSuite() {
  ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
  set_color_depth(32);
}

void AllegroMemory::TearDownTestSuite() { allegro_exit(); }

std::unique_ptr<Tile> MakeTile(int w, int h, int r, int g, int b) {
  auto t = std::make_unique<Tile>();
  for (int f = 0; f < kFrames; ++f) {
    t->x[f] = 0;
    t->y[f] = 0;
    t->angle[f] = 0;
    t->stretch[f] = 100;
    t->visible[f] = 1;
    t->flip[f] = 0;
  }
  std::memset(t->path, 0, sizeof t->path);
  t->Create(w, h);
  t->Clear(MAS::Color(r, g, b));
  t->hasbitmap = true;
  return t;
}

std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(const MAS::Bitmap& b, int x, int y) {
  int c = b.GetPixel(x, y);
  // Allegro's getr, getg and getb decode by the current colour depth, so this relies on the 32
  // bits set for the suite.
  return {getr(c), getg(c), getb(c)};
}
