/*
 * Hands out bytes in turn from memory or from a file, a short count meaning that the end or a
 * problem was reached. A file's problem is kept as text from the constructor on, and once set it
 * stops further reading.
 */
#include "sprite/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// Why what the path names cannot be read as a file: it is something else.
const char* notafile(mode_t mode) {
  if (S_ISDIR(mode)) return "it is a folder";
  if (S_ISFIFO(mode)) return "it is a named pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a file";
  return "it is not a regular file";
}

// Call it straight after the failure, before another call changes errno.
std::string systemsaid(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

std::size_t MemorySource::read(uint8_t* to, std::size_t n) {
  const std::size_t taken = std::min(n, static_cast<std::size_t>(end_ - at_));
  // No bytes at all may come with no pointer, which memcpy may not be given.
  if (taken == 0) return 0;
  std::memcpy(to, at_, taken);
  at_ += taken;
  return taken;
}

// O_NONBLOCK keeps the opening of a named pipe from waiting for a writer, so that the check below
// can refuse it.
FileSource::FileSource(const char* path, FileProgress* progress)
    : fd_(open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC)), progress_(progress) {
  if (fd_ < 0) {
    problem_ = systemsaid("it cannot be opened");
    return;
  }
  struct stat status;
  if (fstat(fd_, &status) != 0) problem_ = systemsaid("it cannot be read");
  else if (!S_ISREG(status.st_mode)) problem_ = notafile(status.st_mode);
  else size_ = static_cast<uint64_t>(status.st_size);
  if (progress_) progress_->total = size_;
}

FileSource::~FileSource() {
  if (fd_ >= 0) close(fd_);
}

std::size_t FileSource::read(uint8_t* to, std::size_t n) {
  std::size_t got = 0;
  if (progress_ && progress_->cancelled) problem_ = "the loading was cancelled";
  // The system may give less than asked, so it is asked again; an interrupted call (EINTR) sets no
  // problem and is repeated.
  while (got < n && problem_.empty()) {
    const ssize_t k = ::read(fd_, to + got, n - got);
    if (k == 0) break;
    if (k < 0 && errno != EINTR) problem_ = systemsaid("it cannot be read");
    if (k > 0) got += static_cast<std::size_t>(k);
  }
  // Bytes read before a failure still count: 60 of 100 return 60, with the problem set.
  done_ += got;
  if (progress_) progress_->done = done_;
  return got;
}
