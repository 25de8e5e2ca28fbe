// A read held back, as from a slow disk: while a ReadHold lives, the nth
// read(2) from a file from now on (1 the next) made on another thread than
// the hold's own waits there until Release() (or the hold's end, or a minute), so that a test
// sees what the program does while a file is being read. The test
// program's own read() stands in for the C library's.
#pragma once

class ReadHold {
 public:
  explicit ReadHold(long nth = 1);
  ~ReadHold();
  ReadHold(const ReadHold&) = delete;
  ReadHold& operator=(const ReadHold&) = delete;

  // Waits until the held read comes; false when none came within a minute.
  bool AwaitReached() const;
  void Release();
};
