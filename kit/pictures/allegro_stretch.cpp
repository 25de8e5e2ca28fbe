/*
 * Hands every caller the same mutex, constructed on first use.
 */
#include "kit/pictures/allegro_stretch.h"

namespace MAS {

std::mutex& AllegroStretchLock() {
  static std::mutex stretching;
  return stretching;
}

}  // namespace MAS
