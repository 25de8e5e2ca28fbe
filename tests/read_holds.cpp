/*
 * Puts a read() in the program that goes straight to the system call, after a stop in holdhere()
 * if a hold is armed. ReadHold and the reading threads share the atomics below: the constructor
 * arms them, the held thread sets held for AwaitReached(), and Release() clears holder, which ends
 * the wait.
 */
#include "tests/read_holds.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

std::atomic<bool> holding{false};
std::atomic<long> toheld{0};  // reads left before the held one
std::atomic<std::thread::id> holder{};  // the thread left alone; none once released
std::atomic<bool> held{false};

constexpr auto kGiveUp = std::chrono::seconds(60);

void holdhere() {
  if (holder.load() == std::this_thread::get_id() || --toheld != 0) return;
  holding = false;
  held = true;
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (holder.load() != std::thread::id() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

extern "C" ssize_t read(int fd, void* data, size_t size) {
  if (fd > 2 && holding) holdhere();
  return syscall(SYS_read, fd, data, size);
}

ReadHold::ReadHold(long nth) {
  held = false;
  toheld = nth;
  holder = std::this_thread::get_id();
  // Set last, so that a read that finds the hold armed also finds its count and holder.
  holding = true;
}

ReadHold::~ReadHold() { Release(); }

bool ReadHold::AwaitReached() const {
  const auto give_up = std::chrono::steady_clock::now() + kGiveUp;
  while (!held && std::chrono::steady_clock::now() < give_up) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return held;
}

void ReadHold::Release() {
  holding = false;
  holder = std::thread::id();
}
