// Bytes read from the front of something, a few at a time: a reader that
// takes its data from a ByteSource works alike on bytes in memory, on a
// file as it is read and on a packed file as it is unpacked
// (sprite/packed_file.h), and never needs all of it at once.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "sprite/file_progress.h"

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to n bytes into `to`; fewer only where the bytes end (or a file
  // fails to be read).
  virtual std::size_t read(uint8_t* to, std::size_t n) = 0;
  // The most bytes there can be left: a reader checks a size the data
  // claims against it before it allocates for that size.
  virtual uint64_t mostleft() const = 0;
};

class MemorySource final : public ByteSource {
 public:
  MemorySource(const uint8_t* bytes, std::size_t size) : at_(bytes), end_(bytes + size) {}
  std::size_t read(uint8_t* to, std::size_t n) override;
  uint64_t mostleft() const override { return static_cast<uint64_t>(end_ - at_); }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// A regular file, read with checked reads. Only a regular file is read: a
// named pipe would wait for a writer and a device might never end. It is
// opened without waiting, then looked at.
class FileSource final : public ByteSource {
 public:
  // `progress`, when given, counts the bytes read against the file's size,
  // and its cancel ends the bytes as a failed read would.
  explicit FileSource(const char* path, FileProgress* progress = nullptr);
  ~FileSource() override;
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;

  // "" while the file can be read, else why not, in words for a message.
  const std::string& problem() const { return problem_; }
  // Its size when it was opened.
  uint64_t size() const { return size_; }
  // How many bytes have been read from it.
  uint64_t done() const { return done_; }

  std::size_t read(uint8_t* to, std::size_t n) override;
  // What is left of the size it had when it was opened: a file that grows
  // meanwhile is being written, and what it claims is not trusted past that.
  uint64_t mostleft() const override { return done_ < size_ ? size_ - done_ : 0; }

 private:
  int fd_ = -1;
  FileProgress* progress_;
  uint64_t size_ = 0, done_ = 0;
  std::string problem_;
};
