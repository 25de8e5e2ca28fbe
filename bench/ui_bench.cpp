// How long the kit takes for what a user waits on: decoding pictures,
// drawing text, and repainting the whole editor window.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/lifetime.h"
#include "app/main_window.h"
#include "bench_kit.h"
#include "kit/pictures/picture_file.h"
#include "kit/skin.h"

namespace {

// A picture file of w x h pixels in memory, written by Allegro.
std::vector<unsigned char> PictureFile(const char* ext, int w, int h) {
  Kit();
  BITMAP* b = create_bitmap(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) putpixel(b, x, y, makecol(x & 255, y & 255, (x ^ y) & 255));
  std::string path = std::string("/tmp/kit-bench.") + ext;
  MAS::WritePicture(path.c_str(), b, MAS::PictureFormatOf(path.c_str()));
  destroy_bitmap(b);
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

void DecodeSprite(benchmark::State& state, const char* ext) {
  std::vector<unsigned char> file = PictureFile(ext, 256, 256);
  for (auto _ : state) {
    MAS::DecodedPicture p = MAS::DecodePicture(file.data(), file.size());
    benchmark::DoNotOptimize(p.bitmap);
    destroy_bitmap(p.bitmap);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK_CAPTURE(DecodeSprite, bmp, "bmp");
BENCHMARK_CAPTURE(DecodeSprite, tga, "tga");
BENCHMARK_CAPTURE(DecodeSprite, pcx, "pcx");
BENCHMARK_CAPTURE(DecodeSprite, png, "png");

void DrawCaption(benchmark::State& state) {
  Kit();
  MAS::Bitmap target(200, 20);
  for (auto _ : state) MAS::TheSkin().font.Draw(target, "SET EXPORT RANGE", 2, 2, MAS::Color(0, 0, 0));
}
BENCHMARK(DrawCaption);

// One tick of the editor's loop with every control repainted, as after a
// popup closes.
void RepaintEditor(benchmark::State& state) {
  MAS::HeadlessDriver& driver = Kit();
  starteditor();
  for (auto _ : state) {
    driver.script().Call([] { dlg->RedrawAll(); }).CloseWindow();
    dlg->Execute();
  }
  stopeditor();
}
BENCHMARK(RepaintEditor)->Unit(benchmark::kMicrosecond);

}  // namespace
