#include "sprite/memory_packfile.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>

namespace {

struct Memory {
  const uint8_t* data = nullptr;  // reading
  std::size_t size = 0;
  std::size_t at = 0;
  std::vector<uint8_t>* out = nullptr;  // writing
};

Memory& of(void* userdata) { return *static_cast<Memory*>(userdata); }

int memclose(void* userdata) {
  delete &of(userdata);
  return 0;
}

int memgetc(void* userdata) {
  Memory& m = of(userdata);
  return m.at < m.size ? m.data[m.at++] : EOF;
}

int memungetc(int c, void* userdata) {
  Memory& m = of(userdata);
  if (m.at == 0) return EOF;
  --m.at;
  return c;
}

long memread(void* p, long n, void* userdata) {
  Memory& m = of(userdata);
  const std::size_t count = std::min<std::size_t>(n < 0 ? 0 : n, m.size - m.at);
  if (count > 0) std::memcpy(p, m.data + m.at, count);
  m.at += count;
  return static_cast<long>(count);
}

int memputc(int c, void* userdata) {
  Memory& m = of(userdata);
  if (!m.out) return EOF;
  m.out->push_back(static_cast<uint8_t>(c));
  return c;
}

long memwrite(const void* p, long n, void* userdata) {
  Memory& m = of(userdata);
  if (!m.out || n < 0) return 0;
  const uint8_t* bytes = static_cast<const uint8_t*>(p);
  m.out->insert(m.out->end(), bytes, bytes + n);
  return n;
}

int memseek(void* userdata, int offset) {
  Memory& m = of(userdata);
  if (offset < 0 || static_cast<std::size_t>(offset) > m.size - m.at) return -1;
  m.at += offset;
  return 0;
}

int memeof(void* userdata) {
  Memory& m = of(userdata);
  return m.at >= m.size;
}

int memerror(void*) { return 0; }

const PACKFILE_VTABLE kMemoryVtable = {memclose, memgetc, memungetc, memread, memputc,
                                       memwrite, memseek, memeof,    memerror};

PACKFILE* openmemory(Memory* memory) {
  PACKFILE* f = pack_fopen_vtable(&kMemoryVtable, memory);
  if (!f) delete memory;
  return f;
}

}  // namespace

PACKFILE* openmemoryforreading(const uint8_t* data, std::size_t size) { return openmemory(new Memory{data, size, 0, nullptr}); }

PACKFILE* openmemoryforwriting(std::vector<uint8_t>& out) { return openmemory(new Memory{nullptr, 0, 0, &out}); }
