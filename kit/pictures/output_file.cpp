#include "kit/pictures/output_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace MAS {

namespace {

// Large enough that a write costs little beside the bytes it carries.
constexpr std::size_t kBufferBytes = 64 * 1024;

}  // namespace

OutputFile::OutputFile(const char* path, const std::atomic<bool>* cancelled)
    : cancelled_(cancelled), buffer_(kBufferBytes) {
  fd_ = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ < 0) error_ = errno;
}

OutputFile::~OutputFile() {
  if (fd_ >= 0) close(fd_);
}

void OutputFile::Write(const void* data, std::size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  const std::size_t room = buffer_.size() - used_;
  if (size <= room) {
    std::memcpy(buffer_.data() + used_, bytes, size);
    used_ += size;
    return;
  }
  std::memcpy(buffer_.data() + used_, bytes, room);
  used_ += room;
  Flush();
  bytes += room;
  size -= room;
  // What would fill the buffer again goes out as it is, without a copy.
  if (size >= buffer_.size()) {
    WriteOut(bytes, size);
    return;
  }
  std::memcpy(buffer_.data(), bytes, size);
  used_ = size;
}

void OutputFile::Flush() {
  WriteOut(buffer_.data(), used_);
  used_ = 0;
}

// A write may take fewer bytes than it was given, or be interrupted before
// it takes any; only an error stops it.
void OutputFile::WriteOut(const unsigned char* data, std::size_t size) {
  if (cancelled_ && *cancelled_ && error_ == 0) error_ = ECANCELED;
  while (size > 0 && error_ == 0) {
    const ssize_t written = write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    // A regular file that takes no bytes without an error has no room left.
    if (written <= 0) {
      error_ = written < 0 ? errno : ENOSPC;
      return;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool OutputFile::Close() {
  if (fd_ >= 0) {
    Flush();
    // Some file systems report a failed write only when the file closes.
    if (close(fd_) != 0 && error_ == 0) error_ = errno;
    fd_ = -1;
  }
  if (error_ == 0) return true;
  errno = error_;
  return false;
}

}  // namespace MAS
