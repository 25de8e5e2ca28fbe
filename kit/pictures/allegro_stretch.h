// Allegro 4's stretchers (stretch_blit, stretch_sprite, masked_stretch_blit)
// keep their work in one static struct, so two stretches at once spoil each
// other even on bitmaps of their own. The editor's window goes on redrawing
// while an export composes frames on other threads, so every stretch in the
// program holds this lock while Allegro stretches.
#pragma once

#include <mutex>

namespace MAS {

std::mutex& AllegroStretchLock();

}  // namespace MAS
