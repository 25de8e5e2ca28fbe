// Signals that come while a file is written safely take its temporary file
// with them, and then do what they did before: end the program as they
// always did, call the handler the program had for them, or nothing at all
// when the program ignores them. Each case runs in a child process of its
// own, which the signal may end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "sprite/safe_write.h"
#include "sprite/temporary_file.h"

namespace {

namespace fs = std::filesystem;

class SignalsDuringAWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/signals-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    target_ = dir_ + "/doc.spf";
    std::ofstream(target_) << "the old content";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }
  std::string Content(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string dir_, target_;
};

// Writes half of the new content, lets the signal come, writes the rest.
FileWriter SignalledWriter(int signal) {
  return [signal](const char* path) {
    std::ofstream out(path);
    out << "new ";
    out.flush();
    raise(signal);
    out << "content";
    return static_cast<bool>(out);
  };
}

int exitcode = 0;

void exitwithcode(int) { _exit(exitcode); }
void exitwithinfo(int, siginfo_t* info, void*) { _exit(info->si_signo == SIGHUP ? exitcode : 1); }

const int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};

TEST_F(SignalsDuringAWrite, ASignalThatEndsTheProgramEndsItWithoutATemporaryFile) {
  for (int signal : kSignals) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          writesafely(target_.c_str(), SignalledWriter(signal));
          std::exit(0);
        },
        testing::KilledBySignal(signal), "");
    EXPECT_EQ(Content(target_), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
  }
}

// Both temporary files of two written together, the first already whole.
TEST_F(SignalsDuringAWrite, ASignalWhileFilesAreWrittenTogetherTakesEveryTemporaryFile) {
  const std::string data = dir_ + "/doc.json";
  std::ofstream(data) << "the old data";
  EXPECT_EXIT(
      {
        writetogether({{target_, [](const char* path) { return static_cast<bool>(std::ofstream(path) << "new"); }},
                       {data, SignalledWriter(SIGTERM)}});
        std::exit(0);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(Content(target_), "the old content");
  EXPECT_EQ(Content(data), "the old data");
  EXPECT_EQ(Listing(), (std::set<std::string>{"doc.json", "doc.spf"}));
}

// Allegro installs handlers of its own for several of these signals; the
// handler here ends the program with a code that says it was called.
TEST_F(SignalsDuringAWrite, TheProgramsOwnHandlerIsCalledOnceTheTemporaryFileIsGone) {
  exitcode = 42;
  EXPECT_EXIT(
      {
        signal(SIGTERM, exitwithcode);
        writesafely(target_.c_str(), SignalledWriter(SIGTERM));
        std::exit(0);
      },
      testing::ExitedWithCode(42), "");
  EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
  EXPECT_EXIT(
      {
        struct sigaction handler = {};
        handler.sa_sigaction = exitwithinfo;
        handler.sa_flags = SA_SIGINFO;
        sigaction(SIGHUP, &handler, nullptr);
        writesafely(target_.c_str(), SignalledWriter(SIGHUP));
        std::exit(0);
      },
      testing::ExitedWithCode(42), "");
  EXPECT_EQ(Content(target_), "the old content");
  EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
}

// An export makes its temporary files on a thread of its own, which holds
// the signals back while it does; a SIGTERM then comes to another thread.
// Each run starts a child whose second thread makes and drops temporary
// files without end, and ends it at a moment that varies from run to run.
TEST_F(SignalsDuringAWrite, ASignalToAnotherThreadTakesTheTemporaryFilesAThreadIsMaking) {
  fs::remove(target_);
  for (int run = 0; run < 50; ++run) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::thread maker([this] {
        for (;;) {
          TemporaryFile file;
          if (!file.make(dir_, ".spf", 0666)) _exit(3);
        }
      });
      char byte = 0;
      if (write(ready[1], &byte, 1) != 1) _exit(4);
      for (;;) pause();
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    usleep(100 + 37 * run);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "run " << run << ", status " << status;
    ASSERT_EQ(Listing(), std::set<std::string>{}) << "run " << run;
  }
}

TEST_F(SignalsDuringAWrite, AnIgnoredSignalStaysIgnoredAndTheWriteGoesOn) {
  EXPECT_EXIT(
      {
        signal(SIGHUP, SIG_IGN);
        const std::string failure = writesafely(target_.c_str(), SignalledWriter(SIGHUP));
        std::exit(failure.empty() ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_EQ(Content(target_), "new content");
  EXPECT_EQ(Listing(), std::set<std::string>{"doc.spf"});
}

TEST_F(SignalsDuringAWrite, AWriteLeavesTheSignalsAsItFoundThem) {
  struct sigaction before[4], after[4];
  signal(SIGHUP, exitwithcode);
  for (int i = 0; i < 4; ++i) sigaction(kSignals[i], nullptr, &before[i]);
  ASSERT_EQ(writesafely(target_.c_str(), [](const char* path) { return static_cast<bool>(std::ofstream(path) << "new"); }),
            "");
  for (int i = 0; i < 4; ++i) {
    sigaction(kSignals[i], nullptr, &after[i]);
    EXPECT_EQ(after[i].sa_handler, before[i].sa_handler) << strsignal(kSignals[i]);
  }
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
