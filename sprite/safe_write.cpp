#include "sprite/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <new>
#include <optional>
#include <vector>

#include "sprite/temporary_file.h"

namespace {

constexpr int kMaxLinks = 40;  // as many as the kernel follows

std::string because(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

std::string folderof(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// With its dot, or "".
std::string extensionof(const std::string& path) {
  const size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
}

// What a writer's errno tells the user.
std::string writefailure(int error) {
  if (error == ENOMEM) return "there is not enough memory to write it";
  // A full disk, a quota or a size limit reached: the data did not all fit.
  // Nor can more be said when the writer cannot tell, and Allegro's packed
  // files (the sprite file) say EFAULT whatever made a write fail.
  if (error == ENOSPC || error == EDQUOT || error == EFBIG || error == 0 || error == EFAULT)
    return "not all of the data could be written; the disk may be full";
  return because("not all of the data could be written", error);
}

const char* kindof(mode_t mode) {
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "it is a device, not a regular file";
  if (S_ISFIFO(mode)) return "it is a named pipe, not a regular file";
  if (S_ISSOCK(mode)) return "it is a socket, not a regular file";
  return "it is not a regular file";
}

// What a link names, relative to the link's folder; "" and errno when it
// cannot be read.
std::string linktarget(const std::string& link) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = readlink(link.c_str(), buffer.data(), buffer.size());
    if (n < 0) return "";
    if (static_cast<size_t>(n) < buffer.size()) {
      const std::string target(buffer.data(), n);
      return target[0] == '/' ? target : folderof(link) + "/" + target;
    }
    buffer.resize(2 * buffer.size());
  }
}

// Where the new content goes once links are followed, or why it cannot go
// there.
struct Destination {
  std::string path;
  std::string problem;
};

Destination destinationof(const std::string& target) {
  std::string path = target;
  for (int links = 0;; ++links) {
    struct stat st;
    // Nothing there yet: the file is made. A folder on the way that is
    // missing or shut says so when no temporary file can be made in it.
    if (lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {path, ""};
    if (S_ISDIR(st.st_mode)) return {path, because("it cannot be replaced", EISDIR)};
    if (!S_ISLNK(st.st_mode)) return {path, std::string("it cannot be replaced: ") + kindof(st.st_mode)};
    if (links == kMaxLinks) return {path, because("it cannot be replaced", ELOOP)};
    path = linktarget(path);
    if (path.empty()) return {path, because("its link cannot be read", errno)};
  }
}

// The permissions of the file the new content replaces, if there is one.
std::optional<mode_t> replacedmode(const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  return std::nullopt;
}

// The rename itself is only durable once the folder is on disk too; a
// failure here leaves a complete file either way, so it is not reported.
void syncfolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes the whole content into the temporary file and onto the disk.
std::string fill(TemporaryFile& temporary, const std::string& target, const FileWriter& write) {
  // A new file is created as any other, so the kernel applies the umask
  // (which a program cannot read without changing it, for every thread at
  // once). One that replaces a file starts private and then takes that
  // file's permissions.
  const std::optional<mode_t> replaced = replacedmode(target);
  if (!temporary.make(folderof(target), extensionof(target), replaced ? 0600 : 0666))
    return because("no file can be made in its folder", errno);
  if (replaced && fchmod(temporary.fd(), *replaced) != 0)
    return because("the new file's permissions cannot be set", errno);
  errno = 0;
  bool written = false;
  try {
    written = write(temporary.path());
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
  }
  if (!written) return writefailure(errno);
  if (fsync(temporary.fd()) != 0) return because("the data could not be written", errno);
  return "";
}

// One file of a set on its way to its target.
struct Pending {
  std::string target;  // links followed
  TemporaryFile temporary;
  bool swapped = false;  // the target's old content lies at the temporary file's name
  bool made = false;     // there was no file at the target before
};

std::string moveinto(Pending& p) {
  if (std::rename(p.temporary.path(), p.target.c_str()) != 0) return because("it cannot be replaced", errno);
  p.temporary.movedaway();
  return "";
}

void takeback(Pending& p) {
  if (p.swapped) renameat2(AT_FDCWD, p.temporary.path(), AT_FDCWD, p.target.c_str(), RENAME_EXCHANGE);
  if (p.made) unlink(p.target.c_str());
}

// Puts the new content in place so that it can be taken back: the old file
// is swapped out to the temporary file's name, where it waits until every
// file of the set is in place.
std::string swapinto(Pending& p) {
  if (renameat2(AT_FDCWD, p.temporary.path(), AT_FDCWD, p.target.c_str(), RENAME_EXCHANGE) == 0) {
    p.swapped = true;
    // Anything can be swapped, a folder too: one that took the target's
    // name since it was looked at goes back.
    struct stat st = {};
    lstat(p.temporary.path(), &st);
    if (S_ISREG(st.st_mode)) return "";
    takeback(p);
    p.swapped = false;
    return S_ISDIR(st.st_mode) ? because("it cannot be replaced", EISDIR)
                               : std::string("it cannot be replaced: ") + kindof(st.st_mode);
  }
  if (errno == ENOENT) {
    p.made = true;
    return moveinto(p);
  }
  // A file system that cannot swap two files.
  if (errno == EINVAL) return moveinto(p);
  return because("it cannot be replaced", errno);
}

}  // namespace

std::atomic<void (*)(const char* target)> afterreplacing{nullptr};

std::string writesafely(const char* target, const FileWriter& write) {
  return writetogether({{target, write}}).reason;
}

// Every file is written whole and on disk before any takes its target's
// place; the temporary files, new content that never went in place and old
// content swapped out alike, go when `pending` does.
WriteFailure writetogether(const std::vector<FileToWrite>& files) {
  std::deque<Pending> pending;
  for (const FileToWrite& file : files) {
    const Destination destination = destinationof(file.target);
    if (!destination.problem.empty()) return {file.target, destination.problem};
    Pending& p = pending.emplace_back();
    p.target = destination.path;
    const std::string failure = fill(p.temporary, p.target, file.write);
    if (!failure.empty()) return {file.target, failure};
  }
  for (size_t i = 0; i < pending.size(); ++i) {
    const bool last = i + 1 == pending.size();
    const std::string failure = last ? moveinto(pending[i]) : swapinto(pending[i]);
    if (failure.empty()) continue;
    for (size_t j = 0; j < i; ++j) takeback(pending[j]);
    return {files[i].target, failure};
  }
  for (const Pending& p : pending) syncfolder(folderof(p.target));
  if (void (*const watcher)(const char*) = afterreplacing; watcher && !files.empty()) watcher(files.front().target.c_str());
  return {};
}
