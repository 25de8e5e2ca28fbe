// The editor's open and autosave of a document of 4 pictures of N x N
// (N = 8192 is 1 GB of pixels), each beside a yardstick in the same run:
//
//   PlainPackFread/N   the yardstick of a load: the sprite file read through
//                      Allegro's own unpacking, pack_fread into one buffer
//                      over and over, which makes nothing of what it reads;
//   SpriteFileRead/N   the file read into a document (loadspritefile), the
//                      reader's share of the editor's open, with the same
//                      counter as the next row;
//   EditorOpen/N       the editor opening that file (openspritefile), the
//                      pictures made and put in place of the open document.
//                      Counter vs_pack_fread: its time over a pack_fread loop
//                      over the same file timed in the same iteration.
//   LongestTickDuringAutosave/N  the window's ticks, one a tick's length
//                      after another as the real driver paces them, from the
//                      tick that starts the recovery write of the modified
//                      document until the tick that takes its answer.
//                      Counters: longest_tick_ms, plain_tick_ms (the longest
//                      of as many ticks with nothing to write, the
//                      yardstick), tick_ms (a tick's length) and
//                      autosave_s (the write's whole time).
//
// The files live in /dev/shm where there is one, so that the disk's own
// speed stays out. Only the 2048 rows run by default in a full run's time;
// --benchmark_filter=/8192 runs the 1 GB ones (about 4 GB of memory).
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/lifetime.h"
#include "bench_kit.h"
#include "commands/file_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/recovery.h"
#include "document/document.h"
#include "document/history.h"
#include "document/session.h"
#include "kit/progress_window.h"
#include "kit/install.h"
#include "sprite/sprite_file.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

// A folder of the program's own in memory, removed when it ends. Its path
// outlives every static, so that the removal at exit still knows it.
const std::string& Folder() {
  static const std::string* folder = [] {
    const char* shm = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    auto* path = new std::string(std::string(shm) + "/cutout-file-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(*path);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return path;
  }();
  return *folder;
}

// The editor, its recovery kept in the folder, holding 4 objects of
// side x side pictures: gradients, which pack as sprites' flat parts do.
void StartEditorWithPictures(int side) {
  Kit();
  setenv("XDG_STATE_HOME", Folder().c_str(), 1);
  // A progress window would want a script of its own: the caller waits.
  MAS::SetProgressDelay(INT_MAX);
  starteditor();
  for (int i = 0; i < 4; ++i) newobj(("part " + std::to_string(i)).c_str());
  enableobjcontrols(true);
  for (int i = 0; i < 4; ++i) {
    Tile& t = *tile[i];
    t.Create(side, side);
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) putpixel(t.bmp(), x, y, makecol(x & 255, y & 255, (x + y + 60 * i) & 255));
    t.Changed();
    t.hasbitmap = true;
  }
  dlg->objlist.SetSelection(0);
  session.history.reset();
}

std::string FileOfSide(int side) {
  const std::string path = Folder() + "/pictures-" + std::to_string(side) + ".spf";
  if (std::filesystem::exists(path)) return path;
  StartEditorWithPictures(side);
  if (!savespritefile(path.c_str(), opendocument()).empty()) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  stopeditor();
  return path;
}

// The whole file through Allegro's unpacking; the bytes read.
long PackFreadLoop(const std::string& path) {
  PACKFILE* f = pack_fopen(path.c_str(), F_READ_PACKED);
  if (!f) return 0;
  std::vector<char> buffer(64 * 1024);
  long total = 0;
  for (long got; (got = pack_fread(buffer.data(), static_cast<long>(buffer.size()), f)) > 0;) total += got;
  pack_fclose(f);
  return total;
}

void PlainPackFread(benchmark::State& state) {
  const std::string path = FileOfSide(static_cast<int>(state.range(0)));
  Kit();
  long bytes = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    bytes = PackFreadLoop(path);
    state.SetIterationTime(Seconds(start));
  }
  state.counters["stream_MB"] = static_cast<double>(bytes) / 1e6;
}

// Times `open` at every iteration, with a pack_fread loop over the same
// file right after it as its yardstick: vs_pack_fread is their ratio.
void TimeBesidePackFread(benchmark::State& state, const std::string& path, const std::function<void()>& open) {
  double opening = 0, plain = 0;
  for (auto _ : state) {
    auto start = Clock::now();
    open();
    const double seconds = Seconds(start);
    state.SetIterationTime(seconds);
    opening += seconds;
    start = Clock::now();
    PackFreadLoop(path);
    plain += Seconds(start);
  }
  state.counters["vs_pack_fread"] = plain > 0 ? opening / plain : 0;
}

void SpriteFileRead(benchmark::State& state) {
  const std::string path = FileOfSide(static_cast<int>(state.range(0)));
  Kit();
  TimeBesidePackFread(state, path, [&] {
    SpriteDocument document;
    loadspritefile(path.c_str(), document);
  });
}

void EditorOpen(benchmark::State& state) {
  const std::string path = FileOfSide(static_cast<int>(state.range(0)));
  StartEditorWithPictures(1);
  TimeBesidePackFread(state, path, [&] { openspritefile(path.c_str()); });
  stopeditor();
}

// The window's ticks, each a tick's length after the last began, until
// `done`; the longest of them in seconds.
template <typename Done>
double LongestTick(double tick, Done done, int atleast) {
  double longest = 0;
  for (int n = 0; n < atleast || !done(); ++n) {
    const auto start = Clock::now();
    dlg->MsgTick();
    const double took = Seconds(start);
    longest = std::max(longest, took);
    if (took < tick) std::this_thread::sleep_for(std::chrono::duration<double>(tick - took));
  }
  return longest;
}

void LongestTickDuringAutosave(benchmark::State& state) {
  StartEditorWithPictures(static_cast<int>(state.range(0)));
  const double tick = 1.0 / MAS::CurrentSettings().logic_fps;
  double longest = 0, plain = 0, writing = 0;
  for (auto _ : state) {
    {
      Change change("move object");
      tile[0]->x[state.iterations() % kFrames] += 1;
    }
    // Long due: the next tick starts the write.
    session.recovery.writtenat = LLONG_MIN / 2;
    const auto start = Clock::now();
    int ticks = 0;
    const double during = LongestTick(
        tick,
        [&] {
          ++ticks;
          return session.recovery.ondisk && session.recovery.writtenversion == session.history.version();
        },
        1);
    writing += Seconds(start);
    state.SetIterationTime(during);
    longest = std::max(longest, during);
    plain = std::max(plain, LongestTick(tick, [] { return true; }, ticks));
  }
  state.counters["longest_tick_ms"] = longest * 1000;
  state.counters["plain_tick_ms"] = plain * 1000;
  state.counters["tick_ms"] = tick * 1000;
  state.counters["autosave_s"] = writing / static_cast<double>(state.iterations());
  stopeditor();
}

}  // namespace

BENCHMARK(PlainPackFread)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SpriteFileRead)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(EditorOpen)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LongestTickDuringAutosave)->Arg(2048)->Arg(8192)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
