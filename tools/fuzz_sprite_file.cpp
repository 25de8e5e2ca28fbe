// libFuzzer harness for the sprite file reader, on the uncompressed stream
// (the packed file's compression is Allegro's): any bytes must be read or
// refused, without a sanitizer report. Seed it with tests/sprite/sprite_seeds/
// and keep what it finds there, named "refused_*" when the reader refuses it.
#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sprite/memory_packfile.h"
#include "sprite/sprite_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(32);
    return true;
  }();
  (void)installed;
  PACKFILE* f = openmemoryforreading(data, size);
  SpriteDocument document;
  readspritefile(f, document);
  pack_fclose(f);
  return 0;
}
