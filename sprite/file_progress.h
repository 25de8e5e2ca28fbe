// Shared between a sprite file's load or save and whoever watches it from
// another thread, as a progress window does while the window keeps
// redrawing: how far it has got, and a way to stop it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

struct FileProgress {
  // Bytes of the file read so far, of its size, when loading; bytes of the
  // stream packed so far, of the whole stream's, when saving.
  std::atomic<uint64_t> done{0};
  std::atomic<uint64_t> total{0};
  // The object being read, from 0, and how many the file holds; -1 and 0
  // until the file's header is read, and when saving.
  std::atomic<int> object{-1};
  std::atomic<int> objects{0};
  // The name of the object being read, as the file gives it.
  void setobjectname(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    objectname_ = name;
  }
  std::string objectname() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objectname_;
  }
  // Set by the watcher: the load or save stops as soon as it can. A load
  // stopped leaves the document incomplete; a save stopped leaves the
  // earlier file as it was.
  std::atomic<bool> cancelled{false};

 private:
  mutable std::mutex mutex_;
  std::string objectname_;
};
