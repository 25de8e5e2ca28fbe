// Allegro's packed files, written and read here rather than through
// Allegro's own "wp" and "rp" modes: its compressor manages about 10 MB/s,
// a save of large pictures took seconds, and its reading can wait or loop
// forever on a failing or endless file. Both sides here work as the data
// streams by, holding no more than a few hundred kilobytes of it.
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

struct PACKFILE;

// A packed file made at `path` through Allegro's packed-file calls
// (pack_fwrite, pack_putc), with a compressor of our own: any encoding of
// the format reads back the same, and this one packs a greedy longest
// match from a short hash chain, within a tenth of the size Allegro's own
// writer makes, many times as fast. pack_fclose writes the last of it and
// returns non-zero when any write failed, with errno saying why. Null, with
// errno, when the file cannot be made.
PACKFILE* openpackedforwriting(const char* path);

// The data of a packed file held in `file`, at most `limit` bytes of it,
// in `data`; false when the file starts with neither header.
bool unpackfile(const uint8_t* file, std::size_t size, std::size_t limit, std::vector<uint8_t>& data);
