// The hidden temporary file that a safe write fills before it takes the
// target's place (sprite/safe_write.h).
#pragma once

#include <string>
#include <vector>

class TemporaryFile {
 public:
  TemporaryFile() = default;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  // Closes the file and removes it, unless it was moved away.
  ~TemporaryFile();

  // Makes a fresh, empty file in the folder, named ".cutout-" and six
  // random characters, then the extension when that is short: its name's
  // length never depends on the target's, so that a target whose name has
  // the longest length allowed still gets one. False, with errno, when no
  // file can be made there.
  bool Make(const std::string& folder, const std::string& extension);
  // The file has been renamed: there is nothing left to remove.
  void MovedAway();

  const char* path() const { return path_.data(); }
  int fd() const { return fd_; }

 private:
  std::vector<char> path_;
  int fd_ = -1;
  bool moved_ = false;
};
