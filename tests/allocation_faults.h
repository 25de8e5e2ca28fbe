// An allocation that fails on a thread of its own, as when memory runs out
// while frames are composed on several threads: while an AllocationFault
// lives, the first allocation through operator new on a thread other than
// the one that made the fault throws std::bad_alloc, and every other
// allocation goes through. The test program's own operator new stands in
// for the C++ library's.
#pragma once

class AllocationFault {
 public:
  AllocationFault();
  ~AllocationFault();
  AllocationFault(const AllocationFault&) = delete;
  AllocationFault& operator=(const AllocationFault&) = delete;

  // Whether the allocation came and failed.
  bool happened() const;
};
