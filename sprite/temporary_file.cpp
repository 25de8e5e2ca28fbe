#include "sprite/temporary_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iterator>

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

// Creates a file at `path`, choosing its random characters afresh until
// the name is free. Its descriptor, or -1 and errno.
int create(char* path, char* random, mode_t mode) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    unsigned char bytes[kRandomCharacters];
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return -1;
    for (int i = 0; i < kRandomCharacters; ++i) random[i] = kLetters[bytes[i] % (sizeof kLetters - 1)];
    const int fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The temporary files that exist, for the handler, and what it needs to
// know; all of it changes and is read only behind the gate below.
const char* removable[kSlots];
int living = 0;                     // temporary files that exist, listed or not
struct sigaction before[kSignals];  // what each signal did before
bool caught[kSignals];              // whether the handler below is installed for it

// Shut while one thread makes, drops or lists a temporary file, and while
// the handler removes them. An export makes its file on a thread of its
// own while the window's thread may save another, and a signal comes to
// whichever thread does not hold it back: a thread shuts the gate only
// with the caught signals held back in itself, so the handler, which then
// runs on some other thread, waits until the file and its listing agree.
// Lock-free atomics are what a signal handler may wait on.
std::atomic_flag gate = ATOMIC_FLAG_INIT;
// Set while the handler waits at the gate, so that a thread that makes
// files one after the other lets it through.
std::atomic<bool> handlerwaits{false};

// The one who holds the gate may wait for the processor: waiting gives
// it up.
void shutgate() {
  while (gate.test_and_set(std::memory_order_acquire)) sched_yield();
}

void opengate() { gate.clear(std::memory_order_release); }

void shutgatefromthread() {
  while (handlerwaits.load() || gate.test_and_set(std::memory_order_acquire)) sched_yield();
}

// Only calls that are safe in a signal handler: unlink, sigaction, raise,
// and sched_yield, a bare system call. The code it interrupts may go on,
// so errno is left as it was.
void removetemporaryfiles(int signal, siginfo_t* info, void* context) {
  const int error = errno;
  handlerwaits.store(true);
  shutgate();
  for (const char* path : removable)
    if (path) unlink(path);
  int i = 0;
  while (kCaught[i] != signal) ++i;
  const struct sigaction& was = before[i];
  if (was.sa_flags & SA_SIGINFO) {
    was.sa_sigaction(signal, info, context);
    handlerwaits.store(false);
    opengate();
  } else if (was.sa_handler != SIG_DFL) {
    was.sa_handler(signal);
    handlerwaits.store(false);
    opengate();
  } else {
    // The signal is held back while this handler runs: raised again, it
    // arrives as soon as the handler returns and does what it always did.
    // The gate stays shut, so that no thread makes a file until then.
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

// Holds the caught signals back in this thread and shuts the gate, for a
// file and its listing to change together.
class GateShut {
 public:
  GateShut() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : kCaught) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, &old_);
    shutgatefromthread();
  }
  ~GateShut() {
    opengate();
    pthread_sigmask(SIG_SETMASK, &old_, nullptr);
  }

 private:
  sigset_t old_;
};

// The handler is in place from before the first file exists until the
// last is gone.
void welcome() {
  if (living++ == 0) catchsignals();
}

void farewell() {
  if (--living == 0) releasesignals();
}

// False when every slot is taken: the file is then made all the same, only
// not removed by a signal.
bool enlist(const char* path) {
  for (const char*& slot : removable) {
    if (slot) continue;
    slot = path;
    return true;
  }
  return false;
}

void delist(const char* path) {
  for (const char*& slot : removable)
    if (slot == path) slot = nullptr;
}

}  // namespace

bool TemporaryFile::make(const std::string& folder, const std::string& extension, mode_t mode) {
  const std::string kept = extension.size() <= kMaxKeptExtension ? extension : "";
  const std::string pattern = folder + "/.cutout-XXXXXX" + kept;
  path_.assign(pattern.begin(), pattern.end());
  path_.push_back('\0');
  char* const random = path_.data() + folder.size() + std::strlen("/.cutout-");
  GateShut shut;
  welcome();
  fd_ = create(path_.data(), random, mode);
  if (fd_ < 0) {
    const int error = errno;
    farewell();
    errno = error;
    return false;
  }
  listed_ = enlist(path_.data());
  return true;
}

void TemporaryFile::forget() {
  if (listed_) delist(path_.data());
  listed_ = false;
  farewell();
}

void TemporaryFile::movedaway() {
  GateShut shut;
  forget();
  moved_ = true;
}

TemporaryFile::~TemporaryFile() {
  if (fd_ < 0) return;
  close(fd_);
  if (moved_) return;
  GateShut shut;
  unlink(path_.data());
  forget();
}
