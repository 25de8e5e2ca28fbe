// The paint tools on large pictures. The Fill tool's flood against
// Allegro's own floodfill() on the same picture (the yardstick, which fills
// one bitmap's colour where ours reads the picture with the paint layer over
// it); and the stencil of a filled ellipse across the whole picture, which
// the canvas makes at every redraw of a drag.
//
// Pictures are side x side, "plain" of one colour or "winding": a corridor
// through every other row, the deepest a per-pixel recursion would go.
// Counters, from the processor time of the calls:
//   vs_allegro     Allegro's floodfill's time / this row's (above 1: faster);
//   tick_fraction  one call / 20 ms, the editor's tick at 50 per second.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>

#include "bench_kit.h"
#include "canvas/flood_fill.h"
#include "canvas/shapes.h"
#include "kit/pictures/bitmap.h"

namespace {

constexpr double kTick = 0.020;  // seconds

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Paint(MAS::Bitmap& picture, int side, bool winding) {
  picture.Create(side, side);
  picture.Clear(MAS::Color(255, 255, 255));
  if (!winding) return;
  for (int y = 1; y < side; y += 2) {
    picture.Hline(0, y, side - 1, MAS::Color(0, 0, 0));
    picture.PutPixel((y / 2) % 2 ? 0 : side - 1, y, MAS::Color(255, 255, 255));
  }
}

std::map<std::pair<int, int>, double> allegroseconds;

void FloodAllegro(benchmark::State& state) {
  Kit();
  const int side = static_cast<int>(state.range(0));
  MAS::Bitmap picture, copy(side, side);
  Paint(picture, side, state.range(1) != 0);
  long calls = 0;
  double seconds = 0;
  for (auto _ : state) {
    picture.Blit(copy, 0, 0, 0, 0, side, side);
    const double start = ThreadSeconds();
    floodfill(copy, 0, 0, makecol(0, 200, 0));
    seconds += ThreadSeconds() - start;
    ++calls;
  }
  allegroseconds[{side, static_cast<int>(state.range(1))}] = seconds / static_cast<double>(calls);
  state.counters["vs_allegro"] = 1;
  state.counters["tick_fraction"] = seconds / static_cast<double>(calls) / kTick;
}

void Flood(benchmark::State& state) {
  Kit();
  const int side = static_cast<int>(state.range(0));
  MAS::Bitmap picture, layer(side, side);
  Paint(picture, side, state.range(1) != 0);
  layer.Clear(MAS::Color(255, 0, 255));
  long calls = 0;
  const double start = ThreadSeconds();
  for (auto _ : state) {
    Stencil area = floodstencil(picture, layer, 0, 0);
    benchmark::DoNotOptimize(area.cells.get());
    ++calls;
  }
  const double seconds = (ThreadSeconds() - start) / static_cast<double>(calls);
  const auto yardstick = allegroseconds.find({side, static_cast<int>(state.range(1))});
  state.counters["vs_allegro"] = yardstick == allegroseconds.end() ? 0 : yardstick->second / seconds;
  state.counters["tick_fraction"] = seconds / kTick;
}

void FilledEllipseStencil(benchmark::State& state) {
  Kit();
  const int side = static_cast<int>(state.range(0));
  const Shape ellipse{Tool::ELLIPSE, true, 0, 0, side - 1, side - 1};
  long calls = 0;
  const double start = ThreadSeconds();
  for (auto _ : state) {
    Stencil s = shapestencil(ellipse, side, side);
    benchmark::DoNotOptimize(s.cells.get());
    ++calls;
  }
  state.counters["tick_fraction"] = (ThreadSeconds() - start) / static_cast<double>(calls) / kTick;
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int side : {512, 2048})
    for (int winding : {0, 1}) b->Args({side, winding});
  b->ArgNames({"side", "winding"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(FloodAllegro)->Apply(Sizes);
BENCHMARK(Flood)->Apply(Sizes);
BENCHMARK(FilledEllipseStencil)->Arg(512)->Arg(2048)->ArgName("side")->Unit(benchmark::kMillisecond);

}  // namespace
