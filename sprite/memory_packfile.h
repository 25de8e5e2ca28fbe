// Packed files over bytes in memory, without compression: the sprite file's
// stream as the reader and the writer see it, for the tests, the fuzzer and
// the benchmarks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct PACKFILE;

// Reads `size` bytes from `data`, which must outlive the file.
PACKFILE* openmemoryforreading(const uint8_t* data, std::size_t size);
// Appends what is written to `out`, which must outlive the file.
PACKFILE* openmemoryforwriting(std::vector<uint8_t>& out);
