// Sprite files and frame strips of a 64-object document of 256 x 256
// pictures. Saving and loading are measured in MB/s of picture data, each
// beside Allegro's own packed-file write or read of the same uncompressed
// stream in the same iteration (counter vs_allegro: ours / Allegro's, 1 is
// as fast; size_vs_allegro: our file's size over Allegro's); the files live in /dev/shm where there is one, so the disk's
// own speed stays out. The strip export of all 256 frames is measured in
// frames_per_s.
//
// The export of a 20-object document of 32 x 32 pictures, all 256 frames
// cut to a 200 x 160 rectangle, is measured in each format as spftool
// makes it (the strip composed, then written whole, or as an animated
// GIF), each iteration beside the plain export: one frame after another,
// each object placed with a rotation square of its own, then Allegro's
// save_bmp. Counter speedup is the plain export's time over the row's,
// bytes_per_s the bytes written over the row's time.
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
#include "sprite/placement.h"
#include "sprite/sprite_file.h"
#include "tools/spftool/animated_gif.h"

#include "scratch_folder.h"
#include "small_parts_document.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kObjects = 64;
constexpr int kSide = 256;
constexpr double kPictureBytes = double(kObjects) * kSide * kSide * 3;

std::string Folder() { return ScratchFolder("sprite-file-bench"); }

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
  state.counters["size_vs_allegro"] =
      static_cast<double>(std::filesystem::file_size(ours)) / static_cast<double>(std::filesystem::file_size(theirs));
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

// The strip as it was first composed: frame after frame, each object
// placed with a fresh rotation square.
bool PlainStrip(const SpriteDocument& d, const ExportRange& range, MAS::Bitmap& strip) {
  const StripLayout layout = striplayout(range, kOneRow);
  strip.Create(layout.stripw(), layout.striph());
  MAS::Bitmap frame(layout.w, layout.h);
  for (int k = 0; k < layout.frames; ++k) {
    const int f = range.start + k;
    frame.Clear(makecol(0, 0, 0));
    for (const Tile* t : d.tiles)
      if (isdrawn(*t, f) && !placeobject(frame, *t, f, -layout.left, -layout.top)) return false;
    frame.Blit(strip, 0, 0, layout.cellx(k), layout.celly(k), layout.w, layout.h);
  }
  return true;
}

// The export as it was first written, kept as the yardstick: the plain
// strip, then Allegro's own writer.
bool PlainExport(const SpriteDocument& d, const ExportRange& range, const std::string& path) {
  MAS::Bitmap strip;
  return PlainStrip(d, range, strip) && save_bmp(path.c_str(), strip.bmp(), nullptr) == 0;
}

// The GIF as spftool writes it: the strip's cells, borrowed in place, as
// its frames; on `threads` threads, 0 for one a core.
std::string WriteGif(const char* path, const MAS::Bitmap& strip, const StripLayout& layout, int threads = 0) {
  std::vector<BITMAP*> frames;
  for (int k = 0; k < layout.frames; ++k)
    frames.push_back(create_sub_bitmap(strip.bmp(), layout.cellx(k), layout.celly(k), layout.w, layout.h));
  const std::string problem = writeanimatedgif(path, frames, gifdelays(layout.frames, 12), threads);
  for (BITMAP* frame : frames) destroy_bitmap(frame);
  return problem;
}

// The row's export to a file of the extension given; "" for the plain one
// alone, the yardstick's own row. A GIF is also timed against the GIF
// export as it first was: the plain strip, its frames reduced one after
// another (`vs_first_gif`).
void ExportFormat(benchmark::State& state, const std::string& extension) {
  Folder();
  const SpriteDocument d = SmallPartsDocument();
  const ExportRange range{d.x1, d.y1, d.x2, d.y2, 0, kFrames - 1};
  const StripLayout layout = striplayout(range, kOneRow);
  const std::string ours = Folder() + "/export." + (extension.empty() ? "bmp" : extension);
  const std::string plain = Folder() + "/plain.bmp";
  double ourtime = 0, plaintime = 0, firstgiftime = 0, bytes = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    if (extension.empty()) {
      if (!PlainExport(d, range, ours)) state.SkipWithError("the plain export failed");
    } else {
      MAS::Bitmap strip;
      if (!composestrip(strip, d.tiles.data(), static_cast<int>(d.tiles.size()), range, kOneRow, makecol(0, 0, 0)))
        state.SkipWithError("no memory for the strip");
      const std::string problem =
          extension == "gif" ? WriteGif(ours.c_str(), strip, layout) : writestrip(ours.c_str(), strip);
      if (!problem.empty()) state.SkipWithError(problem.c_str());
    }
    const double exported = Seconds(start);
    ourtime += exported;
    state.SetIterationTime(exported);
    bytes += static_cast<double>(std::filesystem::file_size(ours));

    start = Clock::now();
    if (!PlainExport(d, range, plain)) state.SkipWithError("the plain export failed");
    plaintime += Seconds(start);

    if (extension != "gif") continue;
    start = Clock::now();
    MAS::Bitmap strip;
    if (!PlainStrip(d, range, strip) || !WriteGif(plain.c_str(), strip, layout, 1).empty())
      state.SkipWithError("the first GIF export failed");
    firstgiftime += Seconds(start);
  }
  std::filesystem::remove(ours);
  std::filesystem::remove(plain);
  state.counters["speedup"] = plaintime / ourtime;
  state.counters["bytes_per_s"] = bytes / ourtime;
  if (extension == "gif") state.counters["vs_first_gif"] = firstgiftime / ourtime;
}

void ExportPlain(benchmark::State& state) { ExportFormat(state, ""); }
void ExportBmp(benchmark::State& state) { ExportFormat(state, "bmp"); }
void ExportPng(benchmark::State& state) { ExportFormat(state, "png"); }
void ExportTga(benchmark::State& state) { ExportFormat(state, "tga"); }
void ExportPcx(benchmark::State& state) { ExportFormat(state, "pcx"); }
void ExportGif(benchmark::State& state) { ExportFormat(state, "gif"); }
BENCHMARK(ExportPlain)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ExportBmp)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ExportPng)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ExportTga)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ExportPcx)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(ExportGif)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
