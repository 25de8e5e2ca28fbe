#include "sprite/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct PathParts {
  std::string folder;     // "." for a bare name
  std::string stem;       // the name without its extension
  std::string extension;  // with its dot, or ""
};

PathParts split(const std::string& path) {
  PathParts parts;
  const size_t slash = path.rfind('/');
  parts.folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  const bool hasextension = dot != std::string::npos && dot != 0;
  parts.stem = hasextension ? name.substr(0, dot) : name;
  parts.extension = hasextension ? name.substr(dot) : "";
  return parts;
}

// The new file gets the permissions of the one it replaces, or those a
// newly created file would get.
mode_t modefor(const char* target) {
  struct stat st;
  if (stat(target, &st) == 0 && S_ISREG(st.st_mode)) return st.st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string because(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

// The rename itself is only durable once the folder is on disk too; a
// failure here leaves a complete file either way, so it is not reported.
void syncfolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// A link keeps linking: what it points to is the file replaced. A link
// that points nowhere yet is replaced itself.
std::string resolvelinks(const char* target) {
  struct stat st;
  if (lstat(target, &st) != 0 || !S_ISLNK(st.st_mode)) return target;
  char* resolved = realpath(target, nullptr);
  if (!resolved) return target;
  std::string path(resolved);
  std::free(resolved);
  return path;
}

}  // namespace

std::string writesafely(const char* requested, const std::function<bool(const char* path)>& write) {
  const std::string resolved = resolvelinks(requested);
  const char* target = resolved.c_str();
  const PathParts parts = split(target);
  std::string pattern = parts.folder + "/." + parts.stem + "-XXXXXX" + parts.extension;
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  const int fd = mkstemps(temporary.data(), static_cast<int>(parts.extension.size()));
  if (fd < 0) return because("no file can be made in its folder", errno);
  const char* temp = temporary.data();

  std::string failure;
  if (fchmod(fd, modefor(target)) != 0) failure = because("the new file's permissions cannot be set", errno);
  else if (!write(temp)) failure = "not all of the data could be written; the disk may be full";
  else if (fsync(fd) != 0) failure = because("the data could not be written", errno);
  close(fd);
  if (failure.empty() && std::rename(temp, target) != 0) failure = because("it cannot be replaced", errno);
  if (!failure.empty()) {
    unlink(temp);
    return failure;
  }
  syncfolder(parts.folder);
  return "";
}
