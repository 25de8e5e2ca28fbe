#include "scratch_folder.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

std::string ScratchFolder(const std::string& name) {
  namespace fs = std::filesystem;
  static const std::string folder = [&] {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const fs::path dir = base / (name + "-" + std::to_string(getpid()));
    fs::create_directories(dir);
    return dir.string();
  }();
  // Registered once `folder` is made, so that it runs before `folder` is
  // destroyed at exit.
  [[maybe_unused]] static const bool removedatexit = std::atexit([] { fs::remove_all(folder); }) == 0;
  return folder;
}
