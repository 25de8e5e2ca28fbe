#include "tests/allocation_faults.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<bool> armed{false};
std::atomic<bool> failed{false};
std::thread::id spared;  // the thread that made the fault; set before `armed`

}  // namespace

void* operator new(std::size_t size) {
  if (armed && std::this_thread::get_id() != spared && armed.exchange(false)) {
    failed = true;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

AllocationFault::AllocationFault() {
  spared = std::this_thread::get_id();
  failed = false;
  armed = true;
}

AllocationFault::~AllocationFault() { armed = false; }

bool AllocationFault::happened() const { return failed; }
