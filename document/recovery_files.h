// The files that crash recovery keeps in $XDG_STATE_HOME/cutout/
// (~/.local/state/cutout/ without the variable). Each running editor owns
// three, named after its process id:
//   <pid>.lock    held locked while the editor runs, so another editor can
//                 tell a live owner from a dead one;
//   <pid>.spf     the document as last written, in the sprite file format;
//   <pid>.origin  the path of the file the document came from, if any.
// Files whose lock nobody holds were left by an editor that did not end
// cleanly: they are what a new editor offers to restore.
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
  std::string origin;  // the original document's path, "" for an untitled one
  std::time_t written;
  int lockfd;          // our hold on its lock; closed by forgetting it
};

class RecoveryFiles {
 public:
  ~RecoveryFiles();

  // Makes the folder and takes this editor's lock; "" or why it cannot.
  std::string start();
  // Whether start() succeeded.
  bool started() const { return lockfd_ >= 0; }

  // Writes the document whole (as Save does, through a temporary file) with
  // its origin; "" or why it could not.
  std::string write(const SpriteDocument& document, const std::string& origin);
  // Removes this editor's recovery file, keeping the lock.
  void removedocument();
  // Removes every file of this editor: a clean end.
  void stop();

  // Documents left by editors that did not end, newest first; each comes
  // with its lock held by us, so that two new editors never offer the same.
  std::vector<LeftRecovery> findleft() const;
  // Removes a left document's files.
  static void discard(LeftRecovery& left);
  // Keeps a left document that cannot be read under a new name beside it
  // (<pid>.spf.damaged-<time>), and lets go of its lock; the new name.
  static std::string setaside(LeftRecovery& left);
  // Lets go of a left document's lock, leaving its files for a later start.
  static void release(LeftRecovery& left);

 private:
  std::string folder_;
  std::string stem_;  // the folder and the pid, without extension
  int lockfd_ = -1;
};
