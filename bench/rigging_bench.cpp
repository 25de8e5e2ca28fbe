// Joints: turning the root of a chain of 255 objects, each hanging on the
// one before, in every one of the 256 frames, every world pose composed
// and baked into the fields (ChainRoot); beside it the yardstick, 255
// objects hanging on nothing, each turned in every frame and baked
// (Unparented). Both bake 255 x 256 poses an iteration; counter poses_per_s
// says how many a second, and s_per_frame what one frame's turn costs (CPU
// time), which for the chain is what the editor's drag of a root with 254
// descendants costs a redraw.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "sprite/rigging.h"

namespace {

constexpr int kObjects = kMaxObjects;

// 255 objects with 16 x 24 pictures, each 10 pixels right of the one
// before; chained when asked, each hanging on the one before at its pivot,
// the top of its picture.
SpriteDocument Document(bool chained) {
  static const bool started = [] {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    return true;
  }();
  (void)started;
  SpriteDocument d;
  for (int i = 0; i < kObjects; ++i) {
    Tile& t = d.addobject("part " + std::to_string(i));
    setcreationvalues(t);
    t.Create(16, 24);
    t.Clear(makecol(200, 100, 50));
    t.hasbitmap = true;
    for (int f = 0; f < kFrames; ++f) t.x[f] = static_cast<int16_t>(10 * i - 1200);
  }
  for (int i = 0; chained && i < kObjects; ++i) {
    setpivot(d, i, {8, 0});
    if (i > 0) setparent(d, i, i - 1);
  }
  givejoints(d);
  return d;
}

void Count(benchmark::State& state) {
  const double poses = double(kObjects) * kFrames;
  state.counters["poses_per_s"] = benchmark::Counter(poses, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["s_per_frame"] =
      benchmark::Counter(kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ChainRoot(benchmark::State& state) {
  SpriteDocument d = Document(true);
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    for (int f = 0; f < kFrames; ++f) {
      Pose root = ownpose(d, 0, f);
      root.angle = (turn + f) % 256;
      if (!setownpose(d, 0, f, root).empty()) state.SkipWithError("a pose could not be baked");
    }
    benchmark::DoNotOptimize(d.tiles.back()->x[0]);
  }
  Count(state);
}

void Unparented(benchmark::State& state) {
  SpriteDocument d = Document(false);
  int turn = 0;
  for (auto _ : state) {
    ++turn;
    for (int f = 0; f < kFrames; ++f)
      for (int i = 0; i < kObjects; ++i) {
        Pose pose = ownpose(d, i, f);
        pose.angle = (turn + f) % 256;
        if (!setownpose(d, i, f, pose).empty()) state.SkipWithError("a pose could not be baked");
      }
    benchmark::DoNotOptimize(d.tiles.back()->x[0]);
  }
  Count(state);
}

}  // namespace

BENCHMARK(ChainRoot)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(Unparented)->Unit(benchmark::kMillisecond)->MinTime(2);

BENCHMARK_MAIN();
