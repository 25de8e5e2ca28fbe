// One canvas redraw in animation mode, as the editor does it at every tick
// of a drag, against the plain composition (a fresh composition and a fresh
// rotation square for every object on every draw) on the same document.
//
// The document: N objects of 64 x 64 pictures, each rotated and stretched
// differently in frames 0, 1 and 2; frame 1 is shown with the onion skin of
// frame 0. Each row reports, from the processor time of the redraws:
//   tick_fraction  one redraw / 20 ms, the editor's tick at 50 per second;
//   speedup        the plain redraw's time / this row's.
// "Drag" rows move the selected object (the middle one) by a pixel before
// each redraw; "FrameStep" rows switch between frames 1 and 2 instead, so
// that everything but the placed sprites is composed anew. "MagnifiedDrag"
// rows are drag ticks as a window magnified 1, 2 or 3 times shows them.
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <map>
#include <string>
#include <utility>

#include "app/lifetime.h"
#include "app/main_window.h"
#include "bench_kit.h"
#include "canvas/view.h"
#include "document/document.h"
#include "document/operations.h"
#include "kit/cursor.h"
#include "kit/skin.h"
#include "kit/window_picture.h"
#include "plain_frame.h"

namespace {

constexpr double kTick = 0.020;  // seconds

void MakeDocument(int n) {
  Kit();
  starteditor();
  for (int i = 0; i < n; ++i) newobj(("object " + std::to_string(i)).c_str());
  enableobjcontrols(true);
  for (int i = 0; i < n; ++i) {
    Tile& t = *tile[i];
    t.Create(64, 64);
    t.Clear(MAS::Color(255, 0, 255));
    t.Rectfill(8, 4, 56, 60, MAS::Color(i * 7 % 256, 120, 200 - i % 100));
    t.Rectfill(20, 20, 44, 30, MAS::Color(250, i % 256, 10));
    t.hasbitmap = true;
    for (int f = 0; f < 3; ++f) {
      t.x[f] = static_cast<int16_t>((i * 37 + f * 13) % 360 - 180);
      t.y[f] = static_cast<int16_t>((i * 53 + f * 7) % 260 - 130);
      t.angle[f] = static_cast<uint8_t>(i * 29 + f * 11);
      t.stretch[f] = static_cast<uint8_t>(30 + (i * 41 + f * 17) % 170);
      t.flip[f] = static_cast<uint8_t>((i + f) % 3 == 0);
    }
  }
  frame = 1;
  dlg->onionskinbox.Select();
  dlg->transslider.SetPosition(128);
  dlg->bgblueslider.SetPosition(60);
  dlg->objlist.SetSelection(n / 2);
}

// Time per iteration of the plain rows, for the speedup of the others.
std::map<std::pair<int, int>, double> plainseconds;

// The thread's processor time: the machine is shared, and the time others
// take from it is no part of a redraw.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

template <typename Redraw>
double TimeRedraws(benchmark::State& state, Redraw redraw) {
  long iterations = 0;
  const double start = ThreadSeconds();
  for (auto _ : state) {
    redraw(iterations);
    ++iterations;
  }
  const double seconds = (ThreadSeconds() - start) / static_cast<double>(iterations);
  state.counters["tick_fraction"] = seconds / kTick;
  return seconds;
}

void Report(benchmark::State& state, double seconds) {
  const auto plain = plainseconds.find({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  state.counters["speedup"] = plain == plainseconds.end() ? 0 : plain->second / seconds;
}

// A drag tick: the selected object moves by one pixel.
void Nudge(long iteration) { tile[selected()]->x[frame] += iteration % 2 ? 1 : -1; }

void Plain(benchmark::State& state) {
  MakeDocument(static_cast<int>(state.range(0)));
  zoom = static_cast<int>(state.range(1));
  MAS::Bitmap target(400, 300);
  const FrameView view{getbgcolor(), crosshair(), drawlastframe(), gettransparency(), true, -50, -40, 60, 30};
  exrange = {-50, -40, 60, 30, 0, 0};
  const double seconds = TimeRedraws(state, [&](long i) {
    Nudge(i);
    plaincanvas(target, tile, tiles, frame, offx, offy, zoom, view);
  });
  plainseconds[{static_cast<int>(state.range(0)), zoom}] = seconds;
  state.counters["speedup"] = 1;
  stopeditor();
}

void Drag(benchmark::State& state) {
  MakeDocument(static_cast<int>(state.range(0)));
  zoom = static_cast<int>(state.range(1));
  exrange = {-50, -40, 60, 30, 0, 0};
  MAS::Bitmap target(400, 300);
  Report(state, TimeRedraws(state, [&](long i) {
    Nudge(i);
    dlg->canvas.Draw(target);
  }));
  stopeditor();
}

void FrameStep(benchmark::State& state) {
  MakeDocument(static_cast<int>(state.range(0)));
  zoom = static_cast<int>(state.range(1));
  exrange = {-50, -40, 60, 30, 0, 0};
  MAS::Bitmap target(400, 300);
  Report(state, TimeRedraws(state, [&](long i) {
    frame = i % 2 ? 2 : 1;
    dlg->canvas.Draw(target);
  }));
  stopeditor();
}

// A drag tick as the real driver shows it in a window magnified `scale`
// times: the canvas redrawn into its place on the screen, then the window's
// picture brought up to date there and where the cursor moved, and those
// parts copied into a bitmap of the window's size, as the driver copies
// them into the display's image (what the X server does next is not timed).
void MagnifiedDrag(benchmark::State& state) {
  MakeDocument(static_cast<int>(state.range(0)));
  zoom = static_cast<int>(state.range(1));
  const int scale = static_cast<int>(state.range(2));
  exrange = {-50, -40, 60, 30, 0, 0};
  const MAS::Rect place{dlg->canvas.x(), dlg->canvas.y(), dlg->canvas.w(), dlg->canvas.h()};
  MAS::Bitmap target(place.w, place.h);
  BITMAP* composed = create_bitmap(640, 480);
  clear_to_color(composed, makecol(0, 0, 0));
  MAS::WindowPicture picture;
  picture.Create(640, 480, scale);
  BITMAP* window = create_bitmap(640 * scale, 480 * scale);
  const MAS::Cursor* cursor = MAS::TheSkin().GetCursor(MAS::MOUSE_CROSSHAIR);
  Report(state, TimeRedraws(state, [&](long i) {
    Nudge(i);
    dlg->canvas.Draw(target);
    blit(target.bmp(), composed, 0, 0, place.x, place.y, place.w, place.h);
    const int pointer_x = place.x + 200 + (i % 2 ? 1 : -1);
    for (const MAS::Rect& r : picture.Update(composed, {place}, cursor, pointer_x, place.y + 150))
      blit(picture.Shown(), window, r.x, r.y, r.x, r.y, r.w, r.h);
  }));
  destroy_bitmap(window);
  picture.Destroy();
  destroy_bitmap(composed);
  stopeditor();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"objects", "zoom"});
  for (int n : {16, 64, 255})
    for (int z : {1, 8}) b->Args({n, z});
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(Plain)->Apply(Sizes);
BENCHMARK(Drag)->Apply(Sizes);
BENCHMARK(FrameStep)->Apply(Sizes);
BENCHMARK(MagnifiedDrag)
    ->ArgNames({"objects", "zoom", "scale"})
    ->ArgsProduct({{16, 255}, {1, 8}, {1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);
