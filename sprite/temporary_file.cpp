#include "sprite/temporary_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <mutex>

namespace {

constexpr int kCaught[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
constexpr int kSignals = static_cast<int>(std::size(kCaught));
// Room for more temporary files than the program has at once.
constexpr int kSlots = 16;
// Longer extensions are left off, so that no name grows with the target's.
constexpr size_t kMaxKeptExtension = 8;
// The name's random part, and how many names are tried before giving up.
constexpr int kRandomCharacters = 6;
constexpr int kAttempts = 100;

// False, with errno, when the system has no randomness to give.
bool fillrandomly(char* characters, int count) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[kRandomCharacters];
  if (getrandom(bytes, count, 0) != count) return false;
  for (int i = 0; i < count; ++i) characters[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
  return true;
}

// The temporary files that exist, for the handler: lock-free atomics are
// what a signal handler may read.
std::atomic<const char*> removable[kSlots];
// Everything below changes outside the handler only, while the caught
// signals are held back, and under `listing`: an export writes its file
// on a thread of its own while the window's thread may save another.
std::mutex listing;
int listed = 0;
struct sigaction before[kSignals];  // what each signal did before
bool caught[kSignals];              // whether the handler below is installed for it

// Only calls that are safe in a signal handler: unlink, sigaction, raise.
// The code it interrupts may go on, so errno is left as it was.
void removetemporaryfiles(int signal, siginfo_t* info, void* context) {
  const int error = errno;
  for (std::atomic<const char*>& slot : removable)
    if (const char* path = slot.load()) unlink(path);
  int i = 0;
  while (kCaught[i] != signal) ++i;
  const struct sigaction& was = before[i];
  if (was.sa_flags & SA_SIGINFO) {
    was.sa_sigaction(signal, info, context);
  } else if (was.sa_handler != SIG_DFL) {
    was.sa_handler(signal);
  } else {
    // The signal is held back while this handler runs: raised again, it
    // arrives as soon as the handler returns and does what it always did.
    sigaction(signal, &was, nullptr);
    raise(signal);
  }
  errno = error;
}

void catchsignals() {
  for (int i = 0; i < kSignals; ++i) {
    struct sigaction now;
    sigaction(kCaught[i], nullptr, &now);
    caught[i] = (now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_IGN;
    if (!caught[i]) continue;
    struct sigaction handler = {};
    handler.sa_sigaction = removetemporaryfiles;
    handler.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&handler.sa_mask);
    for (int s : kCaught) sigaddset(&handler.sa_mask, s);
    sigaction(kCaught[i], &handler, &before[i]);
  }
}

void releasesignals() {
  for (int i = 0; i < kSignals; ++i)
    if (caught[i]) sigaction(kCaught[i], &before[i], nullptr);
}

// Holds the caught signals back in this thread while a file and its
// listing change together, so that the handler never sees one without the
// other.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kCaught) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

 private:
  sigset_t old_;
};

// False when every slot is taken: the file is then made all the same, only
// not removed by a signal.
bool enlist(const char* path) {
  const std::lock_guard<std::mutex> locked(listing);
  for (std::atomic<const char*>& slot : removable) {
    if (slot.load()) continue;
    if (listed++ == 0) catchsignals();
    slot.store(path);
    return true;
  }
  return false;
}

void delist(const char* path) {
  const std::lock_guard<std::mutex> locked(listing);
  for (std::atomic<const char*>& slot : removable)
    if (slot.load() == path) slot.store(nullptr);
  if (--listed == 0) releasesignals();
}

}  // namespace

bool TemporaryFile::make(const std::string& folder, const std::string& extension, mode_t mode) {
  const std::string kept = extension.size() <= kMaxKeptExtension ? extension : "";
  const std::string pattern = folder + "/.cutout-XXXXXX" + kept;
  path_.assign(pattern.begin(), pattern.end());
  path_.push_back('\0');
  char* const random = path_.data() + folder.size() + std::strlen("/.cutout-");
  SignalsHeld held;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (!fillrandomly(random, kRandomCharacters)) return false;
    fd_ = open(path_.data(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ >= 0) break;
    if (errno != EEXIST) return false;
  }
  if (fd_ < 0) return false;
  listed_ = enlist(path_.data());
  return true;
}

void TemporaryFile::movedaway() {
  SignalsHeld held;
  if (listed_) delist(path_.data());
  listed_ = false;
  moved_ = true;
}

TemporaryFile::~TemporaryFile() {
  if (fd_ < 0) return;
  close(fd_);
  SignalsHeld held;
  if (!moved_) unlink(path_.data());
  if (listed_) delist(path_.data());
}
