// How long each frame of an animation shows at a number of frames a second,
// in the whole centiseconds a GIF counts in: the GIF export, the sheets'
// data (in milliseconds) and the engines' animations share them.
#pragma once

#include <vector>

// Centisecond delays for `count` frames at `fps` whose running total stays within half a centisecond of the exact times.
// `fps` must be greater than 0; the caller checks it.
std::vector<int> gifdelays(int count, double fps);
