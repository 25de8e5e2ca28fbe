// Packed files that write into bytes in memory, without compression: the
// sprite file's stream as the writer makes it, for the tests, the fuzzer's
// seeds and the benchmarks.
#pragma once

#include <cstdint>
#include <vector>

struct PACKFILE;

// Appends what is written to `out`, which must outlive the file.
PACKFILE* openmemoryforwriting(std::vector<uint8_t>& out);
