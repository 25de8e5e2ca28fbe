// Memory that runs out, as the test chooses, for the code it drives. The
// test program's own operator new stands in for the C++ library's.
//
// On the threads a program starts, as it can while a pool of them works:
// while an OtherThreadsOutOfMemory lives, operator new throws
// std::bad_alloc on every thread but the one that made it, which goes on
// as before.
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

// Halfway through: while a ThisThreadOutOfMemory lives, the thread that made
// it may allocate `allocations` more times, and every later allocation of
// that thread throws std::bad_alloc. Other threads go on as before.
class ThisThreadOutOfMemory {
 public:
  explicit ThisThreadOutOfMemory(int allocations);
  ~ThisThreadOutOfMemory();
  ThisThreadOutOfMemory(const ThisThreadOutOfMemory&) = delete;
  ThisThreadOutOfMemory& operator=(const ThisThreadOutOfMemory&) = delete;
};
