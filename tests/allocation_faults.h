// Memory that runs out on the threads a program starts, as it can while a
// pool of them works: while an OtherThreadsOutOfMemory lives, operator new
// throws std::bad_alloc on every thread but the one that made it, which
// goes on as before. The test program's own operator new stands in for the
// C++ library's.
#pragma once

class OtherThreadsOutOfMemory {
 public:
  OtherThreadsOutOfMemory();
  ~OtherThreadsOutOfMemory();
  OtherThreadsOutOfMemory(const OtherThreadsOutOfMemory&) = delete;
  OtherThreadsOutOfMemory& operator=(const OtherThreadsOutOfMemory&) = delete;

  // Whether an allocation was refused.
  bool happened() const;
};
