#include "document/recovery_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "sprite/safe_write.h"
#include "sprite/sprite_file.h"

namespace {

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

std::string readtext(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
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
  stem_ = folder_ + "/" + std::to_string(getpid());
  const std::string lock = stem_ + ".lock";
  const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return because("no file can be made in " + folder_, errno);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    return because("the lock " + lock + " is held", error);
  }
  lockfd_ = fd;
  return "";
}

std::string RecoveryFiles::write(const SpriteDocument& document, const std::string& origin) {
  if (!started()) return "recovery is not running";
  const std::string failure = savespritefile((stem_ + ".spf").c_str(), document);
  if (!failure.empty()) return failure;
  return writesafely((stem_ + ".origin").c_str(), [&](const char* temporary) {
    std::ofstream out(temporary, std::ios::binary);
    out << origin;
    out.close();
    return static_cast<bool>(out);
  });
}

void RecoveryFiles::removedocument() {
  if (!started()) return;
  unlink((stem_ + ".spf").c_str());
  unlink((stem_ + ".origin").c_str());
}

void RecoveryFiles::stop() {
  if (!started()) return;
  removedocument();
  unlink((stem_ + ".lock").c_str());
  close(lockfd_);
  lockfd_ = -1;
}

std::vector<LeftRecovery> RecoveryFiles::findleft() const {
  std::vector<LeftRecovery> left;
  DIR* dir = opendir(recoveryfolder().c_str());
  if (!dir) return left;
  const std::string folder = recoveryfolder();
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (!endswith(name, ".lock")) continue;
    const std::string stem = folder + "/" + withoutextension(name);
    if (stem == stem_) continue;
    const int fd = open((stem + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    // A lock we can take belongs to nobody: its editor is gone.
    struct stat st;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 || stat((stem + ".spf").c_str(), &st) != 0) {
      close(fd);
      continue;
    }
    left.push_back({stem + ".spf", stem + ".lock", readtext(stem + ".origin"), st.st_mtime, fd});
  }
  closedir(dir);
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
  unlink(left.lock.c_str());
  release(left);
  return aside;
}

void RecoveryFiles::release(LeftRecovery& left) {
  if (left.lockfd >= 0) close(left.lockfd);
  left.lockfd = -1;
}
