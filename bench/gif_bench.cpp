// The animated GIF export of 256 frames of 200 x 200, in frames_per_s:
// frames of few colours, which keep them all, and frames of many (a
// gradient under a shifting pattern, some 40000 colours each), which go
// through median cut. Each row writes the GIF with the frames reduced on
// a thread a processor, and in the same iteration on the writer's thread
// alone, as the writer did before it had threads: speedup is the one
// thread's time over the row's. The file lives in /dev/shm where there is
// one, so the disk's own speed stays out.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/spftool/animated_gif.h"

#include "scratch_folder.h"

namespace {

constexpr int kFrameCount = 256;
constexpr int kSide = 200;

std::string Target() { return ScratchFolder("animated-gif-bench") + "/animation.gif"; }

template <typename Colour>
std::vector<BITMAP*> Frames(Colour colour) {
  Target();
  std::vector<BITMAP*> frames;
  for (int k = 0; k < kFrameCount; ++k) {
    BITMAP* b = create_bitmap(kSide, kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) putpixel(b, x, y, colour(k, x, y));
    frames.push_back(b);
  }
  return frames;
}

using Clock = std::chrono::steady_clock;

// Seconds the write took.
double Write(benchmark::State& state, const std::vector<BITMAP*>& frames, const std::vector<int>& delays,
             int threads) {
  const Clock::time_point start = Clock::now();
  if (!writeanimatedgif(Target().c_str(), frames, delays, threads).empty())
    state.SkipWithError("the GIF was not written");
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void Export(benchmark::State& state, const std::vector<BITMAP*>& frames) {
  const std::vector<int> delays = gifdelays(kFrameCount, 12);
  double total = 0, onethread = 0;
  for (auto _ : state) {
    const double seconds = Write(state, frames, delays, 0);
    total += seconds;
    state.SetIterationTime(seconds);
    onethread += Write(state, frames, delays, 1);
  }
  state.counters["frames_per_s"] = double(kFrameCount) * state.iterations() / total;
  state.counters["speedup"] = onethread / total;
  std::filesystem::remove(Target());
  for (BITMAP* b : frames) destroy_bitmap(b);
}

void BM_FewColours(benchmark::State& state) {
  Export(state, Frames([](int k, int x, int y) {
    return ((x + k) / 20 + y / 20) % 2 ? makecol(255, 0, 255) : makecol(40 + x / 20, 90, 160 - y / 20);
  }));
}
BENCHMARK(BM_FewColours)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ManyColours(benchmark::State& state) {
  Export(state, Frames([](int k, int x, int y) { return makecol(x + k / 4, y, (x * y + k) & 255); }));
}
BENCHMARK(BM_ManyColours)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
