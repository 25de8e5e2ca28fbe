// Writing files so that a failure never leaves one half written: the data
// goes to a temporary file beside the target, and only once all of it is on
// disk does that file take the target's place. A full disk, a write error or
// a killed program leave the old file as it was, and a signal that ends the
// program takes the temporary file with it (sprite/temporary_file.h).
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

// Writes the whole content into the file at `path` and says whether it
// succeeded. On failure errno says why (ENOMEM for a lack of memory), or is
// 0 when the writer cannot tell.
using FileWriter = std::function<bool(const char* path)>;

// Calls `write` with the name of a fresh temporary file in the target's
// folder. That name has nothing of the target's but a short extension, so a
// writer that chooses a format by name must be told the target's. Returns
// "" once the target holds the new content, else what went wrong, in words
// for a message; the temporary file is gone either way.
//
// A link keeps linking: the file it names is written, and made if it does
// not exist yet. A target that is not a regular file (a folder, a device, a
// named pipe) is refused before anything is written.
std::string writesafely(const char* target, const FileWriter& write);

struct FileToWrite {
  std::string target;
  FileWriter write;
};

struct WriteFailure {
  std::string target;  // the file at fault, as it was given; "" when all were written
  std::string reason;  // in words for a message
};

// Writes files that belong together, each as writesafely writes one, and
// puts them in place together: either every target holds its new content,
// or none has changed. (On a file system that cannot swap two files, one
// already in place when a later one fails stays in place.)
WriteFailure writetogether(const std::vector<FileToWrite>& files);

// Called on the writing thread once every target of a write holds its new
// content, just before the write returns, with the first target as given:
// a test acts there to find what a program makes of that moment. Null, as
// it starts, calls nothing.
extern std::atomic<void (*)(const char* target)> afterreplacing;
