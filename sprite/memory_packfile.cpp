/*
 * Routes Allegro's packed-file writes into a caller's byte vector, whose address travels as the
 * stream's userdata; reads find an empty file and seeks fail.
 */
#include "sprite/memory_packfile.h"

#include <allegro.h>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes& of(void* userdata) { return *static_cast<Bytes*>(userdata); }

// Allegro's vtable wants every call; a file that is only written reads
// nothing.
int memclose(void*) { return 0; }
int memgetc(void*) { return EOF; }
int memungetc(int, void*) { return EOF; }
long memread(void*, long, void*) { return 0; }
int memseek(void*, int) { return -1; }
int memeof(void*) { return 1; }
int memerror(void*) { return 0; }

int memputc(int c, void* userdata) {
  of(userdata).push_back(static_cast<uint8_t>(c));
  return c;
}

long memwrite(const void* p, long n, void* userdata) {
  // A negative count would put the end of the copied range before its start.
  if (n < 0) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(p);
  of(userdata).insert(of(userdata).end(), bytes, bytes + n);
  return n;
}

const PACKFILE_VTABLE kMemoryVtable = {memclose, memgetc, memungetc, memread, memputc,
                                       memwrite, memseek, memeof,    memerror};

}  // namespace

// Only the vector's address is kept, and closing the file leaves the vector and its bytes to the
// caller.
PACKFILE* openmemoryforwriting(std::vector<uint8_t>& out) { return pack_fopen_vtable(&kMemoryVtable, &out); }
