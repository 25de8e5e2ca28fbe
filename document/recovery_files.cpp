#include "document/recovery_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "sprite/safe_write.h"
#include "sprite/sprite_file.h"

namespace {

// Another editor's temporary file that has not changed for this long is
// no longer being written.
constexpr std::time_t kStaleSeconds = 60 * 60;

std::string because(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Makes the folder and the folders above it.
bool makefolders(const std::string& path) {
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = path.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) return true;
  }
}

bool endswith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string withoutextension(const std::string& path) { return path.substr(0, path.rfind('.')); }

// Whether the name is there at all, as whatever kind of file.
bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

bool regularfile(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The temporary files of safe writes (sprite/temporary_file.h).
bool temporaryfile(const std::string& name) { return name.rfind(".cutout-", 0) == 0; }

std::vector<std::string> namesin(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
    closedir(dir);
  }
  return names;
}

// This run's stem: neither a run before it with the same process id nor
// one started in the same second takes the same.
std::string runstem() {
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::string stem = std::to_string(getpid()) + "-" + std::to_string(std::time(nullptr)) + "-";
  for (int i = 0; i < 6; ++i) stem += kLetters[random() % (sizeof kLetters - 1)];
  return stem;
}

// Takes the lock file at `path` (open() flags may add O_CREAT, O_EXCL):
// its descriptor, or -1 with errno, EWOULDBLOCK when a running editor holds
// it. A lock removed by a cleaner between our open and our hold is no
// lock at all: that says ESTALE.
int holdlock(const std::string& path, int flags) {
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | flags, 0600);
  if (fd < 0) return -1;
  struct stat held, named;
  int error = 0;
  if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) error = EINVAL;
  else if (flock(fd, LOCK_EX | LOCK_NB) != 0) error = errno;
  else if (lstat(path.c_str(), &named) != 0 || named.st_dev != held.st_dev || named.st_ino != held.st_ino)
    error = ESTALE;
  if (error == 0) return fd;
  close(fd);
  errno = error;
  return -1;
}

// The original document's path from a note: never waiting on a file that
// does not end, and "" for one that cannot be a path (too long to be one,
// not a regular file, unreadable), which leaves the document untitled.
std::string readnote(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return "";
  std::string note;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < PATH_MAX) {
    char text[PATH_MAX];
    ssize_t n = 0;
    while (note.size() < PATH_MAX && (n = read(fd, text, PATH_MAX - note.size())) > 0) note.append(text, n);
    if (n < 0 || note.size() >= PATH_MAX) note.clear();
  }
  close(fd);
  return note;
}

}  // namespace

std::string recoveryfolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') return std::string(state) + "/cutout";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : "/tmp") + "/.local/state/cutout";
}

RecoveryFiles::~RecoveryFiles() {
  if (lockfd_ >= 0) close(lockfd_);
}

std::string RecoveryFiles::start() {
  folder_ = recoveryfolder();
  if (!makefolders(folder_)) return because("the folder " + folder_ + " cannot be made", errno);
  // A stem that is taken, or a new lock that a starting editor's cleaning
  // took for a dead one's, makes us draw another.
  for (int tries = 1;; ++tries) {
    stem_ = folder_ + "/" + runstem();
    const int fd = holdlock(stem_ + ".lock", O_CREAT | O_EXCL);
    if (fd >= 0) {
      lockfd_ = fd;
      return "";
    }
    const bool taken = errno == EEXIST || errno == EWOULDBLOCK || errno == ESTALE;
    if (!taken || tries == 10) return because("no file can be made in " + folder_, errno);
  }
}

std::string RecoveryFiles::write(const SpriteDocument& document) {
  if (!started()) return "recovery is not running";
  return writesafely((stem_ + ".spf").c_str(),
                     [&](const char* temporary) { return writespritefileat(temporary, document); });
}

void RecoveryFiles::removedocument() {
  if (started()) unlink((stem_ + ".spf").c_str());
}

void RecoveryFiles::stop() {
  if (!started()) return;
  removedocument();
  unlink((stem_ + ".lock").c_str());
  close(lockfd_);
  lockfd_ = -1;
}

void RecoveryFiles::clearleftovers() const {
  const std::string folder = recoveryfolder();
  const std::vector<std::string> names = namesin(folder);
  bool othersrun = false;
  for (const std::string& name : names) {
    const std::string stem = folder + "/" + withoutextension(name);
    if (!endswith(name, ".lock") || stem == stem_) continue;
    const int fd = holdlock(stem + ".lock", 0);
    if (fd < 0) {
      othersrun = othersrun || errno == EWOULDBLOCK;
      continue;
    }
    if (!regularfile(stem + ".spf")) {
      unlink((stem + ".origin").c_str());
      unlink((stem + ".lock").c_str());
    }
    close(fd);
  }
  for (const std::string& name : names) {
    const std::string stem = folder + "/" + withoutextension(name);
    if (endswith(name, ".origin") && !temporaryfile(name) && stem != stem_ && !exists(stem + ".spf") &&
        !exists(stem + ".lock"))
      unlink((stem + ".origin").c_str());
  }
  const std::time_t stale = std::time(nullptr) - kStaleSeconds;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    struct stat st;
    if (temporaryfile(name) && lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        (!othersrun || st.st_mtime < stale))
      unlink(path.c_str());
  }
}

std::vector<LeftRecovery> RecoveryFiles::findleft() const {
  std::vector<LeftRecovery> left;
  const std::string folder = recoveryfolder();
  for (const std::string& name : namesin(folder)) {
    const std::string stem = folder + "/" + withoutextension(name);
    if (!endswith(name, ".spf") || temporaryfile(name) || stem == stem_) continue;
    struct stat st;
    if (lstat((stem + ".spf").c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // A lock we can take belongs to nobody: its editor is gone. One that is
    // gone is made again, so that the document is ours while it is offered.
    const int fd = holdlock(stem + ".lock", O_CREAT);
    if (fd < 0) continue;
    left.push_back({stem + ".spf", stem + ".lock", readnote(stem + ".origin"), st.st_mtime, fd});
  }
  std::sort(left.begin(), left.end(), [](const LeftRecovery& a, const LeftRecovery& b) { return a.written > b.written; });
  return left;
}

void RecoveryFiles::discard(LeftRecovery& left) {
  unlink(left.spf.c_str());
  unlink(withoutextension(left.spf).append(".origin").c_str());
  unlink(left.lock.c_str());
  release(left);
}

std::string RecoveryFiles::setaside(LeftRecovery& left) {
  const std::string aside = left.spf + ".damaged-" + std::to_string(std::time(nullptr));
  std::rename(left.spf.c_str(), aside.c_str());
  unlink(withoutextension(left.spf).append(".origin").c_str());
  unlink(left.lock.c_str());
  release(left);
  return aside;
}

void RecoveryFiles::release(LeftRecovery& left) {
  if (left.lockfd >= 0) close(left.lockfd);
  left.lockfd = -1;
}
