// Animated GIFs of an animation's frames, for spftool's export: one looping
// GIF89a with each frame as an image of its own, shown for its own delay.
#pragma once

#include <string>
#include <vector>

#include "sprite/frame_delays.h"

struct BITMAP;

// Writes `frames` (all the same size, any colour depth) as a looping animated GIF, frame k shown for
// the k-th of `delays` (centiseconds). Through writesafely. "" on success, else what went wrong (no
// memory for a frame included). Each frame gets a colour table of its own: one of at most 256 colours
// keeps them exactly, one of more is reduced to 256 by median cut, each pixel taking the nearest of
// them. Frames are reduced on `threads` threads (0: one a processor), a few frames ahead of the one
// being written; the file is the same whatever their number.
std::string writeanimatedgif(const char* path, const std::vector<BITMAP*>& frames, const std::vector<int>& delays,
                             int threads = 0);
