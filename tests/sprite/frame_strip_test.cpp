// The frame strip as the core makes and writes it: a strip that cannot hold
// every object is not made, and says which object and frame; a strip is
// written whole or not at all, with the reason the system gave.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "pictures.h"
#include "plain_frame.h"
#include "sprite/frame_strip.h"
#include "tests/allocation_faults.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;

class FrameStrip : public AllegroMemory {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/frame-strip-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string OldFile(const std::string& name) const {
    std::ofstream(dir_ + "/" + name) << "the old content";
    return dir_ + "/" + name;
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }

  std::string dir_;
};

// 40000 pixels long: its rotation square would need 6.4 GB. It shows from
// frame 3 on; an object hidden everywhere is never drawn, so it is no
// trouble however large.
TEST_F(FrameStrip, AStripThatCannotDrawAnObjectIsNotMadeAndSaysWhichAndWhere) {
  auto small = MakeTile(10, 10, 255, 0, 0);
  auto huge = MakeTile(40000, 1, 0, 0, 255);
  auto hidden = MakeTile(40000, 1, 0, 255, 0);
  for (int f = 0; f < kFrames; ++f) {
    huge->visible[f] = f >= 3;
    hidden->visible[f] = 0;
  }
  const Tile* objects[] = {small.get(), hidden.get(), huge.get()};
  MAS::Bitmap strip;
  const ExportRange early{-20, -20, 20, 20, 0, 2}, late{-20, -20, 20, 20, 1, 5};
  EXPECT_TRUE(composestrip(strip, objects, 3, early, kOneRow, makecol(0, 0, 0)));
  const StripComposition composed = composestrip(strip, objects, 3, late, kOneRow, makecol(0, 0, 0));
  EXPECT_FALSE(composed);
  EXPECT_EQ(composed.object, 2);
  EXPECT_EQ(composed.frame, 3);
  EXPECT_FALSE(strip);
}

TEST_F(FrameStrip, AStripTooLargeForItsFormatIsRefusedBeforeAnythingIsWritten) {
  MAS::Bitmap strip(70000, 2);
  strip.Clear(makecol(1, 2, 3));
  const std::pair<const char*, const char*> cases[] = {{"wide.tga", "a TGA holds at most 65535 pixels a side"},
                                                       {"wide.pcx", "a PCX holds at most 65535 pixels a side"}};
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const std::string old = OldFile(name);
    EXPECT_EQ(writestrip(old.c_str(), strip), reason);
    EXPECT_EQ(Content(old), "the old content");
  }
  EXPECT_EQ(Listing(), (std::set<std::string>{"wide.pcx", "wide.tga"}));
}

// One write fails, the first or one further on, and the others go through:
// the strip's file keeps its old content, and the reason is the system's.
TEST_F(FrameStrip, AWriteThatFailsOnceLeavesTheOldFileAndSaysWhy) {
  MAS::Bitmap strip(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) strip.PutPixel(x, y, makecol(x & 255, y & 255, (x * y) & 255));
  struct Case {
    const char* name;
    long nth;
    int error;
    std::string reason;
  } cases[] = {
      {"walk.bmp", 1, EIO, "not all of the data could be written: Input/output error"},
      {"walk.bmp", 4, ENOSPC, "not all of the data could be written; the disk may be full"},
      {"walk.tga", 3, EIO, "not all of the data could be written: Input/output error"},
      {"walk.pcx", 2, EDQUOT, "not all of the data could be written; the disk may be full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", write " << c.nth);
    const std::string old = OldFile(c.name);
    WriteFault fault(c.nth, c.error);
    EXPECT_EQ(writestrip(old.c_str(), strip), c.reason);
    EXPECT_TRUE(fault.happened());
    EXPECT_EQ(Content(old), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{c.name});
    fs::remove(old);
  }
}

// A write cancelled from another thread stops, in every format: the old
// file stays as it was and no temporary file is left.
TEST_F(FrameStrip, ACancelledWriteLeavesTheOldFile) {
  MAS::Bitmap strip(400, 300);
  strip.Clear(makecol(10, 20, 30));
  const std::atomic<bool> cancelled{true};
  for (const char* name : {"walk.bmp", "walk.png", "walk.tga", "walk.pcx"}) {
    SCOPED_TRACE(name);
    const std::string old = OldFile(name);
    EXPECT_NE(writestrip(old.c_str(), strip, &cancelled), "");
    EXPECT_EQ(Content(old), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{name});
    fs::remove(old);
  }
}

// Objects moved, turned, flipped, stretched, shown and hidden from frame to
// frame, some of them partly or wholly out of the rectangle: pictures of a
// few coloured blocks, some in the mask colour, so that a pixel taken from
// the wrong place of a square shows.
struct Document {
  std::vector<std::unique_ptr<Tile>> owned;
  std::vector<const Tile*> objects;
  int count() const { return static_cast<int>(objects.size()); }
};

Document Moving(int count, int side, unsigned seed) {
  std::mt19937 rng(seed);
  Document d;
  for (int i = 0; i < count; ++i) {
    const int w = side / 2 + static_cast<int>(rng() % side), h = side / 2 + static_cast<int>(rng() % side);
    auto t = MakeTile(w, h, rng() % 256, rng() % 256, rng() % 256);
    for (int k = 0; k < 6; ++k) {
      const int x = rng() % w, y = rng() % h;
      const MAS::Color c = k % 3 == 0 ? MAS::Color(255, 0, 255) : MAS::Color(rng() % 256, rng() % 256, rng() % 256);
      t->Rectfill(x, y, x + static_cast<int>(rng() % 9), y + static_cast<int>(rng() % 9), c);
    }
    for (int f = 0; f < kFrames; ++f) {
      t->x[f] = static_cast<int16_t>(static_cast<int>(rng() % 400) - 200);
      t->y[f] = static_cast<int16_t>(static_cast<int>(rng() % 300) - 150);
      t->angle[f] = static_cast<uint8_t>(rng() % 256);
      t->stretch[f] = static_cast<uint8_t>(1 + rng() % 220);
      t->flip[f] = static_cast<uint8_t>(rng() % 2);
      t->visible[f] = rng() % 5 != 0;
    }
    d.objects.push_back(t.get());
    d.owned.push_back(std::move(t));
  }
  return d;
}

// The strip the plain way: one frame after another, each object placed
// with a rotation square of its own.
void PlainStrip(MAS::Bitmap& strip, const Document& d, const ExportRange& range, int columns, int background) {
  const StripLayout layout = striplayout(range, columns);
  strip.Create(layout.stripw(), layout.striph());
  strip.Clear(background);
  MAS::Bitmap frame(layout.w, layout.h);
  const FrameView view{background, false, false, 0, false, 0, 0, 0, 0};
  for (int k = 0; k < layout.frames; ++k) {
    plainframe(frame, d.objects.data(), d.count(), range.start + k, -layout.left, -layout.top, view);
    frame.Blit(strip, 0, 0, layout.cellx(k), layout.celly(k), layout.w, layout.h);
  }
}

constexpr int kThreadCounts[] = {1, 2, 3, 8};

class ParallelStrip : public AllegroMemory, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override { set_color_depth(GetParam()); }
  void TearDown() override { set_color_depth(32); }
};

// Whatever the number of threads, each cell holds what the plain way puts
// there; cells no frame fills show the background.
TEST_P(ParallelStrip, TheStripIsThePlainOneWhateverTheNumberOfThreads) {
  const Document d = Moving(12, 40, 11);
  const int background = makecol(20, 40, 60);
  const struct {
    const char* what;
    ExportRange range;
    int columns;
  } cases[] = {
      {"one row", {-120, -90, 120, 90, 0, 39}, kOneRow},
      {"rows with a short last one", {90, 60, -90, -60, 5, 44}, 7},
      {"one frame", {-30, -30, 30, 30, 17, 17}, kOneRow},
      {"a rectangle hardly any object reaches", {190, 140, 260, 200, 0, 29}, 4},
  };
  for (const auto& c : cases) {
    MAS::Bitmap want;
    PlainStrip(want, d, c.range, c.columns, background);
    for (int threads : kThreadCounts) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << threads << " threads");
      MAS::Bitmap strip;
      ASSERT_TRUE(composestrip(strip, d.objects.data(), d.count(), c.range, c.columns, background, nullptr, threads));
      EXPECT_EQ(FirstDifference(strip, want), "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ParallelStrip, ::testing::Values(32, 16));

// A memory budget leaves the strip as it is, with fewer threads as it
// shrinks: a 600 x 600 picture, shown from frame 5, turns in a square of
// 3.3 MB, beside a strip of 6.9 MB. Too small for the square beside the
// strip, the export fails naming that object and frame; too small for the
// strip, it fails naming none. Nothing is kept either way.
TEST_F(FrameStrip, AStripWithinAMemoryBudgetIsTheUnlimitedOneWithFewerThreads) {
  Document d = Moving(12, 40, 11);
  auto large = MakeTile(600, 600, 30, 200, 90);
  for (int f = 0; f < kFrames; ++f) large->visible[f] = f >= 5;
  d.objects.push_back(large.get());
  const ExportRange range{-120, -90, 120, 90, 0, 39};
  const int background = makecol(20, 40, 60);
  MAS::Bitmap want;
  PlainStrip(want, d, range, kOneRow, background);
  constexpr size_t kMB = 1 << 20;
  int before = 8;
  for (size_t budget : {size_t{0}, 64 * kMB, 20 * kMB, 12 * kMB}) {
    SCOPED_TRACE(testing::Message() << budget / kMB << " MB");
    MAS::Bitmap strip;
    const StripComposition composed =
        composestrip(strip, d.objects.data(), d.count(), range, kOneRow, background, nullptr, 8, budget);
    ASSERT_TRUE(composed);
    EXPECT_EQ(FirstDifference(strip, want), "");
    EXPECT_LE(composed.threads, before);
    before = composed.threads;
  }
  EXPECT_EQ(before, 1);
  struct Case {
    size_t budget;
    int object, frame;
  } failures[] = {{9 * kMB, 12, 5}, {7 * kMB, -1, -1}};
  for (const Case& c : failures) {
    SCOPED_TRACE(testing::Message() << c.budget / kMB << " MB");
    MAS::Bitmap strip(10, 10);
    const StripComposition composed =
        composestrip(strip, d.objects.data(), d.count(), range, kOneRow, background, nullptr, 8, c.budget);
    EXPECT_FALSE(composed);
    EXPECT_EQ(composed.object, c.object);
    EXPECT_EQ(composed.frame, c.frame);
    EXPECT_EQ(composed.threads, 0);
    EXPECT_FALSE(strip);
  }
}

using WatchedStrip = FrameStrip;

// The watcher reads the count as the threads raise it; it never goes back,
// and ends at the number of frames.
TEST_F(WatchedStrip, TheProgressCountsEveryFrameOnce) {
  const Document d = Moving(12, 40, 5);
  const ExportRange range{-100, -80, 100, 80, 0, 255};
  StripProgress progress;
  std::atomic<bool> done{false};
  int seen = 0, backwards = 0;
  std::thread watcher([&] {
    while (!done) {
      const int now = progress.framesdone;
      backwards += now < seen;
      seen = now;
    }
  });
  MAS::Bitmap strip;
  const StripComposition composed =
      composestrip(strip, d.objects.data(), d.count(), range, 16, makecol(0, 0, 0), &progress, 3);
  done = true;
  watcher.join();
  EXPECT_TRUE(composed);
  EXPECT_EQ(progress.framesdone, 256);
  EXPECT_EQ(backwards, 0);
}

// Cancelled once a few frames are done: the threads stop before the end
// and nothing is kept.
TEST_F(WatchedStrip, ACancelFromAnotherThreadStopsTheThreadsAndKeepsNothing) {
  const Document d = Moving(16, 160, 3);
  const ExportRange range{-200, -150, 200, 150, 0, 255};
  StripProgress progress;
  std::thread watcher([&] {
    while (progress.framesdone < 3) std::this_thread::yield();
    progress.cancelled = true;
  });
  MAS::Bitmap strip;
  const StripComposition composed =
      composestrip(strip, d.objects.data(), d.count(), range, 16, makecol(0, 0, 0), &progress, 2);
  watcher.join();
  EXPECT_FALSE(composed);
  EXPECT_TRUE(composed.cancelled);
  EXPECT_EQ(composed.failure, "");
  EXPECT_FALSE(strip);
  EXPECT_LT(progress.framesdone, 256);
}

// The long object's square would need 6.4 GB. It shows from frame 30 on,
// and several threads may reach later frames before frame 30 is done: the
// first frame without it is the one named whatever the number of threads.
TEST_F(WatchedStrip, TheFirstFrameAnObjectCannotBeDrawnInIsNamedWhateverTheNumberOfThreads) {
  Document d = Moving(6, 30, 9);
  auto huge = MakeTile(40000, 1, 0, 0, 255);
  for (int f = 0; f < kFrames; ++f) huge->visible[f] = f >= 30;
  d.objects.insert(d.objects.begin() + 2, huge.get());
  const ExportRange range{-100, -80, 100, 80, 0, 255};
  for (int threads : kThreadCounts) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    MAS::Bitmap strip;
    const StripComposition composed =
        composestrip(strip, d.objects.data(), d.count(), range, 16, makecol(0, 0, 0), nullptr, threads);
    EXPECT_FALSE(composed);
    EXPECT_EQ(composed.object, 2);
    EXPECT_EQ(composed.frame, 30);
    EXPECT_FALSE(composed.cancelled);
    EXPECT_FALSE(strip);
  }
}

// Memory that truly runs out: in a child process with 400 MB of address
// space, the square of a picture 16384 pixels long (1 GB) cannot be made.
// The child's exit status is the frame the composition names.
TEST_F(WatchedStrip, AnObjectThereIsNoMemoryToTurnIsNamedByTheThreads) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
  Document d = Moving(4, 30, 2);
  auto long_one = MakeTile(16384, 1, 0, 0, 255);
  for (int f = 0; f < kFrames; ++f) long_one->visible[f] = f >= 12;
  d.objects.push_back(long_one.get());
  const ExportRange range{-100, -80, 100, 80, 0, 63};
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{400L * 1024 * 1024, 400L * 1024 * 1024};
    setrlimit(RLIMIT_AS, &limit);
    MAS::Bitmap strip;
    const StripComposition composed =
        composestrip(strip, d.objects.data(), d.count(), range, 8, makecol(0, 0, 0), nullptr, 3);
    _exit(!composed && composed.object == 4 && !strip ? composed.frame : 255);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 12);
}

// Memory that runs out on the composing threads stops them all and is the
// composition's failure, in words; nothing is kept.
TEST_F(WatchedStrip, AnAllocationThatFailsInAThreadIsTheCompositionsFailure) {
  const Document d = Moving(12, 40, 4);
  const ExportRange range{-100, -80, 100, 80, 0, 255};
  for (int threads : {2, 3, 8}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    MAS::Bitmap strip;
    StripComposition composed{true};
    bool happened = false;
    {
      OtherThreadsOutOfMemory fault;
      composed = composestrip(strip, d.objects.data(), d.count(), range, 16, makecol(0, 0, 0), nullptr, threads);
      happened = fault.happened();
    }
    ASSERT_TRUE(happened);
    EXPECT_FALSE(composed);
    EXPECT_EQ(composed.failure, "there is not enough memory");
    EXPECT_FALSE(composed.cancelled);
    EXPECT_FALSE(strip);
  }
}

// Memory that runs out on the calling thread while it starts the composing
// threads, after any number of allocations: those already started are
// joined, and the composition is whole, or fails for want of memory. Each
// try runs in a child process, whose exit says how it ended; a thread left
// running would end it through std::terminate.
TEST_F(WatchedStrip, ThreadsThatCannotAllStartLeaveTheStartedOnesJoined) {
  const Document d = Moving(12, 40, 4);
  const ExportRange range{-100, -80, 100, 80, 0, 63};
  for (int allocations = 0; allocations <= 12; ++allocations) {
    SCOPED_TRACE(testing::Message() << allocations << " allocations");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      bool clean = false;
      try {
        MAS::Bitmap strip;
        StripComposition composed{true};
        {
          ThisThreadOutOfMemory fault(allocations);
          composed = composestrip(strip, d.objects.data(), d.count(), range, 16, makecol(0, 0, 0), nullptr, 4);
        }
        clean = composed ? static_cast<bool>(strip) : !strip && composed.failure == "there is not enough memory";
      } catch (const std::bad_alloc&) {
        clean = true;
      }
      _exit(clean ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
