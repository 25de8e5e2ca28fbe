// The hidden temporary file that a safe write fills before it takes the
// target's place (sprite/safe_write.h). While one exists, Ctrl+C, SIGTERM,
// SIGHUP and SIGXFSZ (a file size limit reached) remove it before they do
// what they did before: end the program, or call the handler the program
// had for them (Allegro has its own for several). A signal the program
// ignores stays ignored. Any thread may make and drop temporary files while
// others do, and whichever thread a signal comes to removes them all: the
// handler waits for a file being made to be listed first.
#pragma once

#include <sys/types.h>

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
  // the longest length allowed still gets one. The file is created with
  // `mode` less the umask, as open() creates any file. False, with errno,
  // when no file can be made there.
  bool make(const std::string& folder, const std::string& extension, mode_t mode);
  // The file has been renamed: there is nothing left to remove.
  void movedaway();

  const char* path() const { return path_.data(); }
  int fd() const { return fd_; }

 private:
  // Drops the file from what the signal handler looks after, once it is
  // removed or moved away.
  void forget();

  std::vector<char> path_;
  int fd_ = -1;
  bool listed_ = false;  // where the signal handler finds it
  bool moved_ = false;
};
