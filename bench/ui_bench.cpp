// How long the kit takes for what a user waits on: decoding pictures,
// drawing text, repainting the whole editor window, and showing the whole
// screen in a magnified window.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <stb_image.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/lifetime.h"
#include "bench_kit.h"
#include "commands/main_window.h"
#include "kit/cursor.h"
#include "kit/pictures/picture_file.h"
#include "kit/skin.h"
#include "kit/window_picture.h"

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

// The yardstick for the PNG reader: the same file decoded the way it was
// before, by stb_image into RGBA and then into a bitmap pixel by pixel.
void DecodePngWithStb(benchmark::State& state) {
  std::vector<unsigned char> file = PictureFile("png", 256, 256);
  for (auto _ : state) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
    BITMAP* b = create_bitmap(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const stbi_uc* p = rgba + 4 * (y * w + x);
        putpixel(b, x, y, makecol(p[0], p[1], p[2]));
      }
    benchmark::DoNotOptimize(b);
    destroy_bitmap(b);
    stbi_image_free(rgba);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(DecodePngWithStb);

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

// The whole screen shown anew in a window magnified 1, 2 or 3 times, as
// after a popup closes: the real driver's picture of the window brought up
// to date and copied into a bitmap of the window's size, standing in for
// the display's image. The unmagnified row is what the driver did before
// windows were magnified.
void PresentWholeScreen(benchmark::State& state) {
  Kit();
  const int scale = static_cast<int>(state.range(0));
  BITMAP* composed = create_bitmap(640, 480);
  for (int y = 0; y < 480; ++y) hline(composed, 0, y, 639, makecol(y % 256, 90, 200 - y % 200));
  MAS::WindowPicture picture;
  picture.Create(640, 480, scale);
  BITMAP* window = create_bitmap(640 * scale, 480 * scale);
  const MAS::Cursor* cursor = MAS::TheSkin().GetCursor(MAS::MOUSE_NORMAL);
  for (auto _ : state) {
    for (const MAS::Rect& r : picture.Update(composed, {{0, 0, 640, 480}}, cursor, 320, 240))
      blit(picture.Shown(), window, r.x, r.y, r.x, r.y, r.w, r.h);
  }
  destroy_bitmap(window);
  picture.Destroy();
  destroy_bitmap(composed);
}
BENCHMARK(PresentWholeScreen)->ArgName("scale")->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace
