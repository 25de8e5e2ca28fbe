// Writes the export benchmarks' small document (small_parts_document.h) to
// the sprite file named, for the whole-process export measure
// (export_process.sh).
#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "sprite/sprite_file.h"

#include "small_parts_document.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: small_parts_file OUT.spf\n");
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return 1;
  set_color_depth(32);
  const std::string problem = savespritefile(argv[1], SmallPartsDocument());
  if (problem.empty()) return 0;
  std::fprintf(stderr, "%s: %s\n", argv[1], problem.c_str());
  return 1;
}
