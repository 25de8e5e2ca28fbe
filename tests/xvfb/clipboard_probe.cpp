// Asks the desktop's clipboard for a picture through the kit, as a paste
// does, and prints what it came to, how many bytes, in how many seconds and
// at what highest memory use: "RESULT BYTES SECONDS MIB".
//
//   clipboard_probe [CANCEL_AFTER_MS]
//
// With CANCEL_AFTER_MS the wait is stopped that long after it began, as
// Escape stops it in the editor.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kit/x11_clipboard.h"

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  MAS::X11Clipboard clipboard;
  if (!clipboard.Open()) {
    std::fprintf(stderr, "clipboard_probe: cannot open the display\n");
    return 1;
  }
  const Clock::time_point start = Clock::now();
  const auto cancel_after = std::chrono::milliseconds(argc > 1 ? std::atol(argv[1]) : 0);
  const MAS::ClipboardPicture picture = clipboard.Picture(
      [&] { return cancel_after.count() > 0 && Clock::now() - start >= cancel_after; });
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const char* names[] = {"picture", "no-picture", "too-large", "no-answer", "cancelled"};
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%s %zu %.1f %ld\n", names[static_cast<int>(picture.result)], picture.png.size(), seconds,
              usage.ru_maxrss / 1024);
  return 0;
}
