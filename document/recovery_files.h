// The files that crash recovery keeps in $XDG_STATE_HOME/cutout/
// (~/.local/state/cutout/ without the variable). Each running editor owns
// two, named after a stem of its own run: its process id, the second it
// started and six random characters ("812-1766028987-q3ZkT0"). A process id
// alone repeats (every run in a fresh PID namespace, as in a container, is
// process 1 or 2), and a new run must never take a dead run's files:
//   <stem>.lock    held locked while the editor runs: whether the owner is
//                  alive is the lock's to say, never the process id's;
//   <stem>.spf     the document as last written, in the sprite file format,
//                  with the path of the file it came from inside it
//                  (document/origin_chunk.h): one file, put in place by one
//                  rename, so that a kill leaves the document and its name
//                  both new or both as they were.
// An older editor kept that path apart, in a note <stem>.origin; a note is
// still read for a document that holds no path of its own, and cleared
// with the document it belongs to or once it is alone.
// A document whose lock nobody holds (or whose lock is gone) was left by an
// editor that did not end cleanly: it is what a new editor offers to
// restore, whatever its stem (an older editor named its files after its
// process id alone).
//
// The folder may hold anything: a file that is not a regular one is never
// opened for reading, and no more of a note is read than a path can be.
#pragma once

#include <ctime>
#include <string>
#include <vector>

struct SpriteDocument;

// The recovery folder's path.
std::string recoveryfolder();

// A document left by an editor that did not end.
struct LeftRecovery {
  std::string spf;     // the recovery file
  std::string lock;    // its lock file, held by us once found
  // The original document's path as an older editor's note gives it, ""
  // without one: what the document is named after when it holds no path of
  // its own.
  std::string noteorigin;
  std::time_t written;
  int lockfd;          // our hold on its lock; closed by forgetting it
};

class RecoveryFiles {
 public:
  ~RecoveryFiles();

  // Makes the folder and takes a lock under a stem of this run's own; "" or
  // why it cannot.
  std::string start();
  // Whether start() succeeded.
  bool started() const { return lockfd_ >= 0; }

  // Writes the document whole, through a temporary file as Save writes:
  // either the recovery file is new or it is as it was. The document
  // carries its origin chunk, if any. "" or why it could not be written.
  std::string write(const SpriteDocument& document);
  // Removes this editor's recovery file, keeping the lock.
  void removedocument();
  // Removes every file of this editor: a clean end.
  void stop();

  // Removes what editors that are gone left without a document to offer:
  // a lock alone (an editor killed with nothing unsaved), an older editor's
  // note alone (its document set aside or removed), and the temporary files
  // of a write cut short. A temporary file may be another running editor's,
  // being written: it is only stale once no other editor runs, or once it
  // has not changed for an hour.
  void clearleftovers() const;
  // Documents left by editors that did not end, newest first; each comes
  // with its lock held by us, so that two new editors never offer the same.
  std::vector<LeftRecovery> findleft() const;
  // Removes a left document's files.
  static void discard(LeftRecovery& left);
  // Keeps a left document that cannot be read under a new name beside it
  // (<stem>.spf.damaged-<time>), removes the rest of its files and lets go
  // of its lock; the new name.
  static std::string setaside(LeftRecovery& left);
  // Lets go of a left document's lock, leaving its files for a later start.
  static void release(LeftRecovery& left);

 private:
  std::string folder_;
  std::string stem_;  // the folder and this run's stem, without extension
  int lockfd_ = -1;
};
