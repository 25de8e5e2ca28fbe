#include "sprite/temporary_file.h"

#include <stdlib.h>
#include <unistd.h>

namespace {

// Longer extensions are left off, so that no name grows with the target's.
constexpr size_t kMaxKeptExtension = 8;

}  // namespace

bool TemporaryFile::Make(const std::string& folder, const std::string& extension) {
  const std::string kept = extension.size() <= kMaxKeptExtension ? extension : "";
  const std::string pattern = folder + "/.cutout-XXXXXX" + kept;
  path_.assign(pattern.begin(), pattern.end());
  path_.push_back('\0');
  fd_ = mkstemps(path_.data(), static_cast<int>(kept.size()));
  return fd_ >= 0;
}

void TemporaryFile::MovedAway() { moved_ = true; }

TemporaryFile::~TemporaryFile() {
  if (fd_ < 0) return;
  close(fd_);
  if (!moved_) unlink(path_.data());
}
