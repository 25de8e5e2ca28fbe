// Packing the trimmed frames of a 256-frame document onto one page: our
// MaxRects packer beside stb_rect_pack's skyline packer in the same run.
// Counter page_ratio is the page's area over the sum of the rectangles'
// areas (1 wastes nothing); each packer is given the same page widths to
// try and keeps its smallest page.
#include <benchmark/benchmark.h>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "sprite/rect_packing.h"

namespace {

// The sizes a walking figure's frames take once trimmed: they swell and
// shrink with the stride, each a little different.
std::vector<PackSize> TrimmedFrameSizes() {
  std::mt19937 random(2026);
  std::uniform_int_distribution<int> jitter(-12, 12);
  std::vector<PackSize> sizes;
  for (int i = 0; i < 256; ++i) {
    double phase = 2 * M_PI * i / 32;
    sizes.push_back({int(70 + 40 * std::sin(phase)) + jitter(random), int(100 + 30 * std::cos(phase)) + jitter(random)});
  }
  return sizes;
}

double SumOfAreas(const std::vector<PackSize>& sizes) {
  double area = 0;
  for (const PackSize& s : sizes) area += double(s.w) * s.h;
  return area;
}

void BM_PackMaxRects(benchmark::State& state) {
  const std::vector<PackSize> sizes = TrimmedFrameSizes();
  PackedPages packed;
  for (auto _ : state) {
    packrectangles(sizes, {}, packed);
    benchmark::DoNotOptimize(packed.places.data());
  }
  if (packed.pages.size() != 1) state.SkipWithError("the frames took more than one page");
  state.counters["page_ratio"] = double(packed.pages[0].w) * packed.pages[0].h / SumOfAreas(sizes);
}
BENCHMARK(BM_PackMaxRects)->Unit(benchmark::kMillisecond);

// The yardstick: stb's skyline packer (its best-fit heuristic) at the same
// page widths, the page cut to what it holds.
void BM_PackStbSkyline(benchmark::State& state) {
  const std::vector<PackSize> sizes = TrimmedFrameSizes();
  const double area = SumOfAreas(sizes);
  const int widest = std::max_element(sizes.begin(), sizes.end(), [](auto& a, auto& b) { return a.w < b.w; })->w;
  std::vector<stbrp_rect> rects(sizes.size());
  std::vector<stbrp_node> nodes(4096);
  double best = 0;
  for (auto _ : state) {
    best = 0;
    for (double f : {1.0, 1.03, 1.07, 1.12, 1.2, 1.3, 1.45, 1.65, 2.0}) {
      int w = std::max(widest, int(std::ceil(std::sqrt(area) * f)));
      for (std::size_t i = 0; i < sizes.size(); ++i) rects[i] = {int(i), sizes[i].w, sizes[i].h, 0, 0, 0};
      stbrp_context context;
      stbrp_init_target(&context, w, 4096, nodes.data(), int(nodes.size()));
      stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BF_sortHeight);
      if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) continue;
      int usedw = 0, usedh = 0;
      for (const stbrp_rect& r : rects) {
        usedw = std::max(usedw, r.x + r.w);
        usedh = std::max(usedh, r.y + r.h);
      }
      double ratio = double(usedw) * usedh / area;
      if (best == 0 || ratio < best) best = ratio;
    }
    benchmark::DoNotOptimize(best);
  }
  state.counters["page_ratio"] = best;
}
BENCHMARK(BM_PackStbSkyline)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
