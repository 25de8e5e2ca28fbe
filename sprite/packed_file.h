// Allegro's packed files, undone in memory: the sprite file is written
// through Allegro's "wp" mode, and read back by unpacking its bytes here
// rather than through Allegro's own reading, whose file handling can wait
// or loop forever on a failing or endless file.
//
// A packed file starts with "slh!" and goes on in Allegro's LZSS: a
// 4096-byte ring buffer written from index 4078, one flag byte before each
// eight tokens (lowest bit first; a set bit is a literal byte, a clear one
// a match of two bytes: a 12-bit ring position and a 4-bit length less 3).
// There is no end marker: the data ends where the file does, and a token
// the file cuts short is dropped. A file that starts with "slh." holds its
// data stored as it is, which Allegro's reading accepts as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The data of a packed file held in `file`, at most `limit` bytes of it,
// in `data`; false when the file starts with neither header.
bool unpackfile(const uint8_t* file, std::size_t size, std::size_t limit, std::vector<uint8_t>& data);
