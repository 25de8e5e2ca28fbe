// Writing the strip of the export benchmark's document (20 objects of
// 32 x 32 pictures moving, turning and growing through 256 frames of
// 200 x 160 on a black background: a 51200 x 160 strip) as a picture file,
// in bytes of file written a second. BMP is the fastest a file of those
// pixels can be written; the PNG row measures the BMP write in the same
// iteration (vs_bmp: PNG's time / BMP's) and gives its file's size beside
// the one loadpng's default compression made of it (size_vs_loadpng), the
// writer this program used before, whose own row is the yardstick. The
// files live in /dev/shm where there is one, so the disk's own speed stays
// out.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <loadpng.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "sprite/frame_strip.h"
#include "sprite/tile.h"

#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using MAS::PictureFormat;

constexpr int kObjects = 20;
constexpr int kSide = 32;

std::string Folder() { return ScratchFolder("picture-writers-bench"); }

// Shaded discs of several sizes on the mask colour, each object on a path
// of its own through the rectangle.
std::vector<std::unique_ptr<Tile>> Objects() {
  std::vector<std::unique_ptr<Tile>> objects;
  for (int i = 0; i < kObjects; ++i) {
    auto t = std::make_unique<Tile>();
    setcreationvalues(*t);
    t->Create(kSide, kSide);
    t->Clear(makecol(255, 0, 255));
    const int radius = 10 + i % 6;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < radius * radius)
          t->PutPixel(x, y, makecol(60 + 5 * x + 3 * i, 40 + 6 * y, 200 - 9 * i));
    t->hasbitmap = true;
    for (int f = 0; f < kFrames; ++f) {
      t->x[f] = static_cast<int16_t>((f + 17 * i) % 220 - 110);
      t->y[f] = static_cast<int16_t>((2 * f + 31 * i) % 180 - 90);
      t->angle[f] = static_cast<uint8_t>(3 * f + 13 * i);
      t->stretch[f] = static_cast<uint8_t>(70 + (f + 5 * i) % 60);
    }
    objects.push_back(std::move(t));
  }
  return objects;
}

BITMAP* Strip() {
  static MAS::Bitmap strip;
  static const bool composed = [] {
    Folder();
    const std::vector<std::unique_ptr<Tile>> objects = Objects();
    std::vector<const Tile*> pointers;
    for (const auto& t : objects) pointers.push_back(t.get());
    const ExportRange range{-100, -80, 100, 80, 0, kFrames - 1};  // 200 x 160 a frame
    return composestrip(strip, pointers.data(), kObjects, range, kOneRow, makecol(0, 0, 0)).whole;
  }();
  if (!composed) std::abort();
  return strip.bmp();
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

double Write(const std::string& path, PictureFormat format) {
  const Clock::time_point start = Clock::now();
  if (!MAS::WritePicture(path.c_str(), Strip(), format)) std::abort();
  return Seconds(start);
}

// What this program did before: loadpng's save_png of a 24-bit copy.
double WriteWithLoadpng(const std::string& path) {
  const Clock::time_point start = Clock::now();
  BITMAP* strip = Strip();
  BITMAP* rgb = create_bitmap_ex(24, strip->w, strip->h);
  blit(strip, rgb, 0, 0, 0, 0, strip->w, strip->h);
  PALETTE palette = {};
  if (save_png(path.c_str(), rgb, palette) != 0) std::abort();
  destroy_bitmap(rgb);
  return Seconds(start);
}

double FileBytes(const std::string& path) { return static_cast<double>(fs::file_size(path)); }

void Rate(benchmark::State& state, double file_bytes, double seconds) {
  state.counters["bytes_per_s"] = file_bytes * static_cast<double>(state.iterations()) / seconds;
  state.counters["file_bytes"] = file_bytes;
}

void WriteBmp(benchmark::State& state) {
  const std::string path = Folder() + "/strip.bmp";
  double total = 0;
  for (auto _ : state) {
    const double seconds = Write(path, PictureFormat::BMP);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  Rate(state, FileBytes(path), total);
}
BENCHMARK(WriteBmp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void WritePng(benchmark::State& state) {
  const std::string path = Folder() + "/strip.png", bmp = Folder() + "/beside.bmp";
  const std::string loadpngs = Folder() + "/loadpng.png";
  WriteWithLoadpng(loadpngs);
  double total = 0, bmptotal = 0;
  for (auto _ : state) {
    const double seconds = Write(path, PictureFormat::PNG);
    total += seconds;
    state.SetIterationTime(seconds);
    bmptotal += Write(bmp, PictureFormat::BMP);
  }
  Rate(state, FileBytes(path), total);
  state.counters["vs_bmp"] = total / bmptotal;
  state.counters["size_vs_loadpng"] = FileBytes(path) / FileBytes(loadpngs);
}
BENCHMARK(WritePng)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void WritePngWithLoadpng(benchmark::State& state) {
  const std::string path = Folder() + "/yardstick.png";
  double total = 0;
  for (auto _ : state) {
    const double seconds = WriteWithLoadpng(path);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  Rate(state, FileBytes(path), total);
}
BENCHMARK(WritePngWithLoadpng)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
