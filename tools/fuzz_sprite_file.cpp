// libFuzzer harness for the sprite file reader: any bytes must be read or
// refused, without a sanitizer report. The input is read twice: as the
// uncompressed stream, and as the packed file's compressed body behind its
// "slh!" header, so that the unpacking is fuzzed with the parsing. Seed it
// with tests/sprite/sprite_seeds/ (streams) and keep what it finds there,
// named "refused_*" when the reader refuses the stream.
#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "sprite/sprite_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(32);
    return true;
  }();
  (void)installed;
  SpriteDocument stream;
  readspritestream(data, size, stream);
  std::vector<std::uint8_t> file = {'s', 'l', 'h', '!'};
  file.insert(file.end(), data, data + size);
  SpriteDocument packed;
  readspritefile(file.data(), file.size(), packed);
  return 0;
}
