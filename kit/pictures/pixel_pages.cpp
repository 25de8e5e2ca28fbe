/*
 * Shrinks a bitmap's pixel memory to the whole pages inside it and hands that range to madvise,
 * whose result is dropped because the advice affects speed, not content.
 */
#include "kit/pictures/pixel_pages.h"

#include <allegro.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace MAS {

void AdviseHugePixelPages(BITMAP* b, bool now) {
  if (!b || b->h <= 0) return;
  // A memory bitmap's rows lie one after another; madvise takes whole pages
  // within them.
  const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(b->line[0]);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(b->line[b->h - 1]) +
                              static_cast<std::uintptr_t>(b->w) * ((bitmap_color_depth(b) + 7) / 8);
  // Start rounds up and end rounds down: with 4096-byte pages, 5000 to 20000 becomes 8192 to
  // 16384.
  const std::uintptr_t begin = (first + page - 1) / page * page, end = last / page * page;
  if (end <= begin) return;
  void* const at = reinterpret_cast<void*>(begin);
  madvise(at, end - begin, MADV_HUGEPAGE);
  if (now) madvise(at, end - begin, MADV_POPULATE_WRITE);
}

}  // namespace MAS
