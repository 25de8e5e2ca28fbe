// Writes that fail once, as on a disk that fills up and frees again: while a
// WriteFault lives, one write(2) to a file (not standard input, output or
// error) fails with the error given, and the writes before and after it go
// through. The test program's own write() stands in for the C library's,
// for the program's code and the shared libraries it calls (Allegro) alike;
// the C library's buffered streams (stdio, iostreams) write past it.
#pragma once

#include <functional>
#include <thread>

class WriteFault {
 public:
  // The nth write to a file from now on fails, 1 being the next.
  WriteFault(long nth, int error);
  ~WriteFault();
  WriteFault(const WriteFault&) = delete;
  WriteFault& operator=(const WriteFault&) = delete;

  // Whether the write came and failed.
  bool happened() const;
};

// The program ends at the nth write to a file from now on, 1 being the
// next, before that write: as a kill or a power cut ends it there.
void EndAtWrite(long nth);

// How many writes to files `work` makes.
long CountWrites(const std::function<void()>& work);

// A write held back, as on a slow disk: while a WriteHold lives, the next
// write to a file made on another thread than the hold's own waits there
// until Release() (or the hold's end, or a minute), so that a test sees
// what the program does while a file is being written.
class WriteHold {
 public:
  WriteHold();
  ~WriteHold();
  WriteHold(const WriteHold&) = delete;
  WriteHold& operator=(const WriteHold&) = delete;

  // Waits until the held write comes; false when none came within a minute.
  bool AwaitReached() const;
  void Release();
};
