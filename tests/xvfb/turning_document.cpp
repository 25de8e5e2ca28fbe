// Writes the long export's document (export_progress_test.sh): 96 objects
// of 700 x 700, each a checkerboard of red, green, blue or yellow and the
// mask colour, all turning a step a frame together. The same pattern at
// the same angle leaves the same pixels open in every object, so none hides
// another and every one is drawn in full, and no frame is the one before
// it: each is composed anew.
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "sprite/sprite_file.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: turning_document OUT.spf\n");
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  set_color_depth(32);
  const int colours[] = {makecol(255, 0, 0), makecol(0, 255, 0), makecol(0, 0, 255), makecol(255, 255, 0)};
  const char* names[] = {"red", "green", "blue", "yellow"};
  SpriteDocument document;
  for (int i = 0; i < 96; ++i) {
    Tile& t = document.addobject(names[i % 4]);
    for (int f = 0; f < kFrames; ++f) {
      t.x[f] = t.y[f] = 0;
      t.angle[f] = static_cast<uint8_t>(f);
      t.stretch[f] = 100;
      t.visible[f] = 1;
      t.flip[f] = 0;
    }
    t.Create(700, 700);
    for (int y = 0; y < 700; ++y)
      for (int x = 0; x < 700; ++x) t.PutPixel(x, y, (x + y) % 2 ? colours[i % 4] : makecol(255, 0, 255));
    t.hasbitmap = true;
  }
  const std::string problem = savespritefile(argv[1], document);
  if (problem.empty()) return 0;
  std::fprintf(stderr, "%s: %s\n", argv[1], problem.c_str());
  return 1;
}
