// Where a benchmark program writes its files: a folder of its own in memory
// (/dev/shm, or /tmp without it), removed when the program ends.
#pragma once

#include <string>

// Installs Allegro without a display at 32 bits on the first call, and makes
// the folder, named `name` and the process's id; later calls give the same
// folder whatever name they pass.
std::string ScratchFolder(const std::string& name);
