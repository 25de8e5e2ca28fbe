// libFuzzer harness for picture decoding: any bytes must either decode or
// be refused, without a sanitizer report. Seed it with the picture corpus.
#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "kit/pictures/picture_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool installed = [] {
    install_allegro(SYSTEM_NONE, &errno, std::atexit);
    set_color_depth(32);
    return true;
  }();
  (void)installed;
  const MAS::DecodedPicture picture = MAS::DecodePicture(data, size);
  if (picture.bitmap) destroy_bitmap(picture.bitmap);
  return 0;
}
