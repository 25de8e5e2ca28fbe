// A file written through a buffer whose every write is checked. The first
// failure is kept with the errno that explains it, and nothing is written
// after it, so a writer can put a whole file through and look once, when it
// closes the file: a write that failed is never hidden by later ones that
// succeed (a disk that fills up and frees again), and the end of the file,
// flushed on closing, is checked like the rest.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace MAS {

class OutputFile {
 public:
  // Opens the file emptied, made when missing; a failure to open is kept
  // like a failed write. Once `cancelled` (when given) turns true, the
  // next write fails with ECANCELED: another thread can stop a long write.
  explicit OutputFile(const char* path, const std::atomic<bool>* cancelled = nullptr);
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Closes the file if Close was not called, without a word: only Close
  // reports.
  ~OutputFile();

  void Write(const void* data, std::size_t size);
  void Put(unsigned char byte) {
    if (used_ == buffer_.size()) Flush();
    buffer_[used_++] = byte;
  }
  void PutLe16(std::uint32_t v) {
    Put(v & 0xFF);
    Put((v >> 8) & 0xFF);
  }
  void PutLe32(std::uint32_t v) {
    PutLe16(v & 0xFFFF);
    PutLe16(v >> 16);
  }

  // Writes what is buffered and closes the file. False when anything failed
  // since it was opened; errno then holds the first failure's cause.
  bool Close();
  // Writers look between rows, so that a failed or cancelled file is not
  // worked through to its end for nothing.
  bool Failed() const { return error_ != 0; }

 private:
  void Flush();
  void WriteOut(const unsigned char* data, std::size_t size);

  int fd_;
  const std::atomic<bool>* cancelled_;
  int error_ = 0;
  std::vector<unsigned char> buffer_;
  std::size_t used_ = 0;
};

}  // namespace MAS
