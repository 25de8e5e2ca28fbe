// The recovery folder's files without the editor around: each run's own
// names, however process ids repeat; what is left behind, offered or
// cleared; foreign files that must not block or flood a start; and the
// document written whole with the path it holds, or not at all. An older
// editor's notes beside its documents are still read and cleared.
#include "document/recovery_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "document/origin_chunk.h"
#include "pictures.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;

class RecoveryFolder : public AllegroMemory {
 protected:
  void SetUp() override {
    char state[] = "/tmp/recovery-files-XXXXXX";
    ASSERT_NE(mkdtemp(state), nullptr);
    state_ = state;
    setenv("XDG_STATE_HOME", state, 1);
    folder_ = state_ + "/cutout";
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(state_); }

  std::string In(const std::string& name) const { return folder_ + "/" + name; }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) names.insert(entry.path().filename().string());
    return names;
  }
  std::string OnlyName(const std::string& extension) const {
    std::string found;
    for (const std::string& name : Names())
      if (fs::path(name).extension() == extension) {
        EXPECT_EQ(found, "") << "two files end in " << extension;
        found = name;
      }
    return found;
  }
  // The files an editor that was killed leaves: its document, which holds
  // the path of the file it came from, and its lock (held by nobody) unless
  // `lock` is false.
  void Leave(const std::string& stem, const std::string& origin, bool lock = true) {
    if (lock) std::ofstream(In(stem + ".lock"));
    ASSERT_EQ(savespritefile(In(stem + ".spf").c_str(), WithOrigin(Small("left"), origin)), "");
  }
  // The same, as an older editor left them: the path in a note beside.
  void LeaveOlder(const std::string& stem, const std::string& origin, bool lock = true) {
    if (lock) std::ofstream(In(stem + ".lock"));
    ASSERT_EQ(savespritefile(In(stem + ".spf").c_str(), Small("left")), "");
    std::ofstream(In(stem + ".origin")) << origin;
  }
  static SpriteDocument Small(const std::string& name) {
    SpriteDocument d;
    GivePicture(AddPlainObject(d, name), 64, 48);
    return d;
  }
  // The document as the editor writes it for recovery, holding its path.
  static SpriteDocument WithOrigin(SpriteDocument d, const std::string& origin) {
    addoriginchunk(d.keptchunks, origin);
    return d;
  }
  // The path a restore names a left document after: the one it holds, else
  // its note's.
  static std::string OriginOf(const LeftRecovery& left) {
    SpriteDocument d;
    EXPECT_EQ(loadspritefile(left.spf.c_str(), d), "");
    return takeoriginchunk(d.keptchunks).value_or(left.noteorigin);
  }
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string state_, folder_;
};

// A running editor: a lock held until the object goes.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CREAT, 0600)) {
    EXPECT_EQ(flock(fd_, LOCK_EX | LOCK_NB), 0);
  }
  ~HeldLock() { close(fd_); }

 private:
  int fd_;
};

TEST_F(RecoveryFolder, ARunNeverTakesTheFilesOfAnEarlierOneWithItsProcessId) {
  const std::string dead = std::to_string(getpid());
  LeaveOlder(dead, "/home/someone/walk.spf");
  const std::string before = Text(In(dead + ".spf"));
  RecoveryFiles files;
  ASSERT_EQ(files.start(), "");
  files.clearleftovers();
  ASSERT_EQ(files.write(Small("mine")), "");
  EXPECT_EQ(Text(In(dead + ".spf")), before) << "the dead run's document was overwritten";
  std::vector<LeftRecovery> left = files.findleft();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].spf, In(dead + ".spf"));
  EXPECT_EQ(left[0].noteorigin, "/home/someone/walk.spf");
  RecoveryFiles::release(left[0]);
  files.stop();
  EXPECT_TRUE(fs::exists(In(dead + ".spf"))) << "a clean end removed the dead run's document";
}

// Runs `run` as the first process of a fresh PID namespace, where every run
// has the same process id; its exit status, or kNoNamespace.
constexpr int kNoNamespace = 77;
int RunAsFirstProcess(const std::function<int()>& run) {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWPID) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWPID) != 0) _exit(kNoNamespace);
    const pid_t first = fork();
    if (first == 0) _exit(run());
    int status = 0;
    waitpid(first, &status, 0);
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 100);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

TEST_F(RecoveryFolder, ARunInAFreshProcessNamespaceOffersTheWorkOfTheOneBefore) {
  // Killed with its work unsaved: nothing runs at its end.
  const int first = RunAsFirstProcess([] {
    if (getpid() != 1) return 1;
    RecoveryFiles files;
    if (!files.start().empty()) return 2;
    return files.write(WithOrigin(Small("unsaved"), "/home/someone/walk.spf")).empty() ? 0 : 3;
  });
  if (first == kNoNamespace) GTEST_SKIP() << "unshare() may not make a PID namespace here";
  ASSERT_EQ(first, 0);
  const int second = RunAsFirstProcess([] {
    if (getpid() != 1) return 1;
    RecoveryFiles files;
    if (!files.start().empty()) return 2;
    files.clearleftovers();
    std::vector<LeftRecovery> left = files.findleft();
    if (left.size() != 1) return 4;
    SpriteDocument restored;
    if (!loadspritefile(left[0].spf.c_str(), restored).empty() || restored.names != Small("unsaved").names) return 5;
    return OriginOf(left[0]) == "/home/someone/walk.spf" ? 0 : 6;
  });
  EXPECT_EQ(second, 0) << "4: the first run's work was not offered";
}

TEST_F(RecoveryFolder, EveryDocumentNobodyHoldsIsOfferedWhateverItsNameOrLock) {
  LeaveOlder("4000", "/home/someone/walk.spf");                      // an older editor's name
  Leave("1-1766000000-AbCdEf", "/home/someone/run.spf");             // a run's
  Leave("2-1766000000-GhIjKl", "", /*lock=*/false);                  // its lock gone
  Leave("3-1766000000-MnOpQr", "/home/someone/jump.spf");            // still running
  HeldLock running(In("3-1766000000-MnOpQr.lock"));
  mkfifo(In("5-1766000000-StUvWx.spf").c_str(), 0600);               // not a document
  RecoveryFiles files;
  ASSERT_EQ(files.start(), "");
  std::vector<LeftRecovery> left = files.findleft();
  std::set<std::string> offered;
  for (LeftRecovery& l : left) {
    offered.insert(fs::path(l.spf).filename().string() + " " + OriginOf(l));
    RecoveryFiles::release(l);
  }
  EXPECT_EQ(offered, (std::set<std::string>{"4000.spf /home/someone/walk.spf",
                                            "1-1766000000-AbCdEf.spf /home/someone/run.spf",
                                            "2-1766000000-GhIjKl.spf "}));
}

TEST_F(RecoveryFolder, ANoteThatCannotBeAPathLeavesTheDocumentUntitledWithoutWaiting) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
  } cases[] = {
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a file of 1 GiB", [](const std::string& p) {
         std::ofstream(p).close();
         fs::resize_file(p, 1LL << 30);
       }},
      {"a link to a pipe", [this](const std::string& p) {
         ASSERT_EQ(mkfifo(In("pipe").c_str(), 0600), 0);
         ASSERT_EQ(symlink(In("pipe").c_str(), p.c_str()), 0);
       }},
      {"a folder", [](const std::string& p) { fs::create_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LeaveOlder("4001", "");
    fs::remove(In("4001.origin"));
    c.make(In("4001.origin"));
    RecoveryFiles files;
    ASSERT_EQ(files.start(), "");
    std::vector<LeftRecovery> left = files.findleft();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].noteorigin, "");
    RecoveryFiles::release(left[0]);
    files.stop();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
}

TEST_F(RecoveryFolder, ClearingRemovesWhatDeadEditorsLeftWithoutADocument) {
  // A temporary file is another running editor's until it has not changed
  // for an hour; with no other editor running, any is stale.
  for (const bool another_runs : {false, true}) {
    SCOPED_TRACE(another_runs ? "another editor runs" : "no other editor runs");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(In("9-1766000000-killed.lock"));         // killed with nothing unsaved
    std::ofstream(In("8-1766000000-killed.lock"));
    std::ofstream(In("8-1766000000-killed.origin")) << "/home/someone/walk.spf";
    std::ofstream(In("7-1766000000-damage.origin")) << "/home/someone/walk.spf";  // its document set aside
    std::ofstream(In("7-1766000000-damage.spf.damaged-1766000100")) << "not a sprite file";
    LeaveOlder("6-1766000000-unsavd", "/home/someone/run.spf");
    LeaveOlder("5-1766000000-nolock", "", /*lock=*/false);
    std::ofstream(In(".cutout-aB3dE5.spf")) << "half a document";
    std::ofstream(In(".cutout-zY9xW8.origin")) << "/home/";
    std::ofstream(In(".cutout-old123.spf")) << "half a document";
    fs::last_write_time(In(".cutout-old123.spf"), fs::file_time_type::clock::now() - std::chrono::hours(2));
    std::unique_ptr<HeldLock> running;
    if (another_runs) running = std::make_unique<HeldLock>(In("4-1766000000-runnin.lock"));

    const std::set<std::string> before = Names();
    RecoveryFiles files;
    ASSERT_EQ(files.start(), "");
    std::string own;
    for (const std::string& name : Names())
      if (!before.count(name)) own = name;
    files.clearleftovers();

    std::set<std::string> kept = {own,
                                  "7-1766000000-damage.spf.damaged-1766000100",
                                  "6-1766000000-unsavd.lock",
                                  "6-1766000000-unsavd.spf",
                                  "6-1766000000-unsavd.origin",
                                  "5-1766000000-nolock.spf",
                                  "5-1766000000-nolock.origin"};
    if (another_runs) kept.insert({"4-1766000000-runnin.lock", ".cutout-aB3dE5.spf", ".cutout-zY9xW8.origin"});
    EXPECT_EQ(Names(), kept);
    files.stop();
  }
}

TEST_F(RecoveryFolder, AWriteCutShortAtAnyWriteLeavesThePreviousDocumentWholeWithItsOrigin) {
  RecoveryFiles files;
  ASSERT_EQ(files.start(), "");
  const SpriteDocument before = WithOrigin(Small("before"), "/home/someone/walk.spf");
  ASSERT_EQ(files.write(before), "");
  const std::set<std::string> names = Names();
  const std::string spf = In(OnlyName(".spf"));
  EXPECT_EQ(OnlyName(".origin"), "") << "a note was written beside the document";
  // Large enough to go out in several writes, so that some are cut short
  // inside the file.
  SpriteDocument large = SampleDocument();
  GivePicture(AddPlainObject(large, "backdrop"), 256, 256);
  const SpriteDocument after = WithOrigin(std::move(large), "/home/someone/run.spf");
  const long writes = CountWrites([&] { ASSERT_EQ(files.write(after), ""); });
  ASSERT_GE(writes, 2) << "the document goes out in one write: none is cut short inside it";
  auto expectbefore = [&] {
    SpriteDocument kept;
    ASSERT_EQ(loadspritefile(spf.c_str(), kept), "");
    ExpectSameDocument(before, kept);
    EXPECT_EQ(takeoriginchunk(kept.keptchunks), "/home/someone/walk.spf");
  };
  for (long nth = 1; nth <= writes; ++nth) {
    SCOPED_TRACE("at write " + std::to_string(nth) + " of " + std::to_string(writes));
    ASSERT_EQ(files.write(before), "");
    {
      // The disk fills up.
      WriteFault fault(nth, ENOSPC);
      EXPECT_NE(files.write(after), "");
      EXPECT_TRUE(fault.happened());
    }
    expectbefore();
    EXPECT_EQ(Names(), names);
    // The editor is killed: its temporary files stay, until a start clears them.
    const pid_t child = fork();
    if (child == 0) {
      EndAtWrite(nth);
      files.write(after);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the write was not cut short";
    expectbefore();
    files.clearleftovers();
    EXPECT_EQ(Names(), names);
  }
}

}  // namespace
