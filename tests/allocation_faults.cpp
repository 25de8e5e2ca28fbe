#include "tests/allocation_faults.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace {

std::atomic<bool> failing{false};
std::atomic<bool> refused{false};
std::thread::id spared;  // set before `failing`, read after it
// Allocations this thread may still make; negative: as many as it likes.
thread_local long left = -1;

}  // namespace

void* operator new(std::size_t size) {
  if (failing.load(std::memory_order_acquire) && std::this_thread::get_id() != spared) {
    refused = true;
    throw std::bad_alloc();
  }
  if (left == 0) throw std::bad_alloc();
  if (left > 0) --left;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}

// What the standard library asks for when it can do without (a stable
// sort's buffer) comes from the same place, so that the delete above frees
// what the sanitizer's own operator would have allocated otherwise.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

OtherThreadsOutOfMemory::OtherThreadsOutOfMemory() {
  spared = std::this_thread::get_id();
  refused = false;
  failing.store(true, std::memory_order_release);
}

OtherThreadsOutOfMemory::~OtherThreadsOutOfMemory() { failing = false; }

bool OtherThreadsOutOfMemory::happened() const { return refused; }

ThisThreadOutOfMemory::ThisThreadOutOfMemory(int allocations) { left = allocations; }

ThisThreadOutOfMemory::~ThisThreadOutOfMemory() { left = -1; }
