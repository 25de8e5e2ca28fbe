#include "tests/write_faults.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace {

std::atomic<long> writes{0};   // to files, since the program started
std::atomic<long> failing{0};  // the number of the write that fails; 0 for none
std::atomic<int> failure{0};
std::atomic<bool> failed{false};
std::atomic<bool> ending{false};  // the failing write ends the program instead
constexpr int kEndedAtWrite = 86;

// The hold: whether one waits for the next write, the thread it leaves
// alone, and whether the write came.
std::atomic<bool> holding{false};
std::atomic<std::thread::id> holder{};
std::atomic<bool> held{false};

constexpr auto kGiveUp = std::chrono::seconds(60);

void holdhere() {
  bool expected = true;
  if (holder.load() == std::this_thread::get_id() || !holding.compare_exchange_strong(expected, false)) return;
  held = true;
  // The hold goes on until released: `holding` turned false above, so
  // Release() says so through `holder`.
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (holder.load() != std::thread::id() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t size) {
  if (fd > 2 && holding) holdhere();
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

WriteHold::WriteHold() {
  held = false;
  holder = std::this_thread::get_id();
  holding = true;
}

WriteHold::~WriteHold() { Release(); }

bool WriteHold::AwaitReached() const {
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (!held && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return held;
}

void WriteHold::Release() {
  holding = false;
  holder = std::thread::id();
}
