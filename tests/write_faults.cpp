#include "tests/write_faults.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<long> writes{0};   // to files, since the program started
std::atomic<long> failing{0};  // the number of the write that fails; 0 for none
std::atomic<int> failure{0};
std::atomic<bool> failed{false};
std::atomic<bool> ending{false};  // the failing write ends the program instead
constexpr int kEndedAtWrite = 86;

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (fd > 2 && ++writes == failing.load()) {
    if (ending) _exit(kEndedAtWrite);
    failed = true;
    errno = failure;
    return -1;
  }
  return syscall(SYS_write, fd, data, size);
}

WriteFault::WriteFault(long nth, int error) {
  failure = error;
  failed = false;
  failing = writes + nth;
}

WriteFault::~WriteFault() { failing = 0; }

void EndAtWrite(long nth) {
  ending = true;
  failing = writes + nth;
}

bool WriteFault::happened() const { return failed; }

long CountWrites(const std::function<void()>& work) {
  const long before = writes;
  work();
  return writes - before;
}
