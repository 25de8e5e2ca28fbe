// Sprite files and frame strips of a 64-object document of 256 x 256
// pictures. Saving and loading are measured in MB/s of picture data, each
// beside Allegro's own packed-file write or read of the same uncompressed
// stream in the same iteration (counter vs_allegro: ours / Allegro's, 1 is
// as fast); the files live in /dev/shm where there is one, so the disk's
// own speed stays out. The strip export of all 256 frames is measured in
// frames_per_s.
#include <allegro.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sprite/frame_strip.h"
#include "sprite/memory_packfile.h"
#include "sprite/sprite_file.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kObjects = 64;
constexpr int kSide = 256;
constexpr double kPictureBytes = double(kObjects) * kSide * kSide * 3;

std::string Folder() {
  static const std::string folder = [] {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_color_depth(32);
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::filesystem::path dir = base / ("sprite-file-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return dir.string();
  }();
  return folder;
}

// Pictures as sprites are: a shaded shape on the mask colour.
SpriteDocument SpriteSheetDocument() {
  Folder();
  SpriteDocument d;
  for (int i = 0; i < kObjects; ++i) {
    Tile& t = d.addobject("part " + std::to_string(i));
    std::snprintf(t.path, kPathSize, "parts/part%d.bmp", i);
    for (int f = 0; f < kFrames; ++f) {
      t.x[f] = static_cast<int16_t>(f - i);
      t.y[f] = static_cast<int16_t>(i * 3);
      t.angle[f] = static_cast<uint8_t>(f + i);
      t.stretch[f] = 100;
      t.visible[f] = 1;
      t.flip[f] = 0;
    }
    t.Create(kSide, kSide);
    t.Clear(makecol(255, 0, 255));
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if ((x - 128) * (x - 128) + (y - 128) * (y - 128) < (60 + i) * (60 + i))
          t.PutPixel(x, y, makecol(x, y, (x * y + i) & 255));
    t.hasbitmap = true;
  }
  return d;
}

std::vector<uint8_t> StreamOf(const SpriteDocument& d) {
  std::vector<uint8_t> stream;
  PACKFILE* f = openmemoryforwriting(stream);
  writespritefile(f, d);
  pack_fclose(f);
  return stream;
}

double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

void Report(benchmark::State& state, double ours, double allegro) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["MB_per_s"] = kPictureBytes * iterations / ours / 1e6;
  state.counters["allegro_MB_per_s"] = kPictureBytes * iterations / allegro / 1e6;
  state.counters["vs_allegro"] = allegro / ours;
}

void SaveDocument(benchmark::State& state) {
  const SpriteDocument d = SpriteSheetDocument();
  const std::vector<uint8_t> stream = StreamOf(d);
  const std::string ours = Folder() + "/ours.spf", theirs = Folder() + "/allegro.spf";
  double ourtime = 0, allegrotime = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    if (!savespritefile(ours.c_str(), d).empty()) state.SkipWithError("the save failed");
    const double saved = Seconds(start);
    ourtime += saved;
    state.SetIterationTime(saved);

    start = Clock::now();
    PACKFILE* f = pack_fopen(theirs.c_str(), "wp");
    pack_fwrite(stream.data(), static_cast<long>(stream.size()), f);
    pack_fclose(f);
    allegrotime += Seconds(start);
  }
  Report(state, ourtime, allegrotime);
}
BENCHMARK(SaveDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(10);

void LoadDocument(benchmark::State& state) {
  const SpriteDocument d = SpriteSheetDocument();
  const std::vector<uint8_t> stream = StreamOf(d);
  const std::string path = Folder() + "/load.spf";
  savespritefile(path.c_str(), d);
  double ourtime = 0, allegrotime = 0;
  for (auto _ : state) {
    // Freeing the loaded document, outside the clock, is no part of loading.
    SpriteDocument loaded;
    Clock::time_point start = Clock::now();
    if (!loadspritefile(path.c_str(), loaded).empty()) state.SkipWithError("the load failed");
    const double loadtime = Seconds(start);
    ourtime += loadtime;
    state.SetIterationTime(loadtime);

    // A load needs fresh memory for what it reads, so Allegro's read goes
    // into a fresh buffer too (left uninitialised, as a new picture is).
    start = Clock::now();
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[stream.size()]);
    PACKFILE* f = pack_fopen(path.c_str(), "rp");
    pack_fread(buffer.get(), static_cast<long>(stream.size()), f);
    pack_fclose(f);
    benchmark::DoNotOptimize(buffer.get());
    allegrotime += Seconds(start);
  }
  Report(state, ourtime, allegrotime);
}
BENCHMARK(LoadDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

// Every object moves, turns and grows over the frames, all inside a
// 400 x 300 rectangle around the origin.
void ExportStrip(benchmark::State& state) {
  SpriteDocument d = SpriteSheetDocument();
  for (size_t i = 0; i < d.tiles.size(); ++i) {
    Tile& t = *d.tiles[i];
    for (int f = 0; f < kFrames; ++f) {
      t.x[f] = static_cast<int16_t>((f + 7 * static_cast<int>(i)) % 300 - 150);
      t.y[f] = static_cast<int16_t>((3 * f + static_cast<int>(i)) % 200 - 100);
      t.stretch[f] = static_cast<uint8_t>(50 + (f + i) % 100);
      t.flip[f] = (f + i) % 2;
    }
  }
  const ExportRange range{-200, -150, 200, 150, 0, kFrames - 1};
  for (auto _ : state) {
    MAS::Bitmap strip;
    if (!composestrip(strip, d.tiles.data(), static_cast<int>(d.tiles.size()), range, kOneRow, makecol(0, 0, 0)))
      state.SkipWithError("no memory for the strip");
    benchmark::DoNotOptimize(strip.bmp());
  }
  state.counters["frames_per_s"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}
BENCHMARK(ExportStrip)->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
