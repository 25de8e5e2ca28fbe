// One canvas redraw in animation mode, as the editor does it, against the
// plain composition (a fresh composition and a fresh rotation square for
// every object on every draw) of the same frames in the same run.
//
// The document: `objects` objects of `side` x `side` pictures, each placed,
// turned, stretched and flipped differently in every frame; frames are shown
// with the onion skin of the frame before, at `zoom`. Each row reports, from
// the processor time of the redraws:
//   tick_fraction  one redraw / 20 ms, the editor's tick at 50 per second;
//   speedup        the plain redraw's time / this row's;
//   kept_mb        the most the canvas kept between redraws (its layers and
//                  what it remembers of stretches), in megabytes.
// The pictures are filled rectangles, or, in the rows named outlines, thin
// outlines with a limb across (4 % of a 256 x 256 picture opaque), as
// limbs drawn for cut-out animation often are: little for one object to hide
// of those under it.
// Rows:
//   Plain      the yardstick of Drag, FrameStep and Cold: frame 1, redrawn;
//   PlainWalk  the yardstick of Walk: each redraw the next frame, frames 1
//              to 64 (the frames differ in cost, so both rows walk the same);
//   Drag       the selected object (the middle one) moves a pixel before
//              each redraw;
//   FrameStep  frames 1 and 2 in turn;
//   Walk       each redraw the next frame, as playback and stepping show
//              them: nothing drawn before is drawn the same again; frames 1
//              to 64, after frame 0;
//   Cold       the first redraw after the document is loaded from its file
//              (the load itself outside the clock).
// Playback plays frames 0 to 255 at 24 a second in the editor's own loop on
// the headless driver, paced: each tick lasts as long as its work really
// took, and at least 20 ms. It reports frames_dropped, the frames of the
// first loop through the 256 that never showed (the most of its runs), and
// tick_fraction, the work of the ticks that showed a new frame.
//   JointedDrag  the Drag of a chain: every object hangs on the one before,
//              and the first (the root, selected) is dragged a pixel before
//              each redraw, all 254 below it following. rig_tick_fraction
//              is the rigging alone (the root placed, every descendant
//              baked anew), tick_fraction the rigging and the redraw.
//   MagnifiedDrag  drag ticks as a window magnified 1, 2 or 3 times shows
//              them (against Plain: the canvas's own redraw is the part the
//              plain algorithm would do).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "app/lifetime.h"
#include "bench_kit.h"
#include "canvas/view.h"
#include "commands/file_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "document/document.h"
#include "document/open_rig.h"
#include "document/session.h"
#include "kit/cursor.h"
#include "kit/skin.h"
#include "kit/window_picture.h"
#include "plain_frame.h"
#include "sprite/rigging.h"
#include "sprite/sprite_file.h"

namespace {

constexpr double kTick = 0.020;  // seconds

enum class Pictures { filled, outlines };

struct Size {
  int objects, side, zoom;
  Pictures pictures;
  bool operator<(const Size& o) const {
    return std::tie(objects, side, zoom, pictures) < std::tie(o.objects, o.side, o.zoom, o.pictures);
  }
};

Size SizeOf(const benchmark::State& state, Pictures pictures = Pictures::filled) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
          pictures};
}

// Every value differs from frame to frame, so that no frame draws an object
// as another frame does.
void Pose(Tile& t, int i) {
  for (int f = 0; f < kFrames; ++f) {
    t.x[f] = static_cast<int16_t>((i * 37 + f * 13) % 360 - 180);
    t.y[f] = static_cast<int16_t>((i * 53 + f * 7) % 260 - 130);
    t.angle[f] = static_cast<uint8_t>(i * 29 + f * 11);
    t.stretch[f] = static_cast<uint8_t>(30 + (i * 41 + f * 17) % 170);
    t.flip[f] = static_cast<uint8_t>((i + f) % 3 == 0);
  }
}

// A picture of side x side: two nested rectangles filled, or their outlines,
// two pixels thick, and a limb two pixels thick across, on the mask colour.
void Draw(Tile& t, int i, int s, Pictures pictures) {
  t.Create(s, s);
  t.Clear(MAS::Color(255, 0, 255));
  const MAS::Color outer(i * 7 % 256, 120, 200 - i % 100), inner(250, i % 256, 10);
  if (pictures == Pictures::filled) {
    t.Rectfill(s / 8, s / 16, s * 7 / 8, s * 15 / 16, outer);
    t.Rectfill(s * 5 / 16, s * 5 / 16, s * 11 / 16, s * 15 / 32, inner);
    return;
  }
  for (int d = 0; d < 2; ++d) {
    t.Rect(s / 8 + d, s / 16 + d, s * 7 / 8 - d, s * 15 / 16 - d, outer);
    t.Rect(s * 5 / 16 + d, s * 5 / 16 + d, s * 11 / 16 - d, s * 15 / 32 - d, inner);
    t.Line(s / 8 + d, s / 16, s * 7 / 8 + d, s * 15 / 16, inner);
  }
}

// The document of the row's size in the editor, frame 1 current, the middle
// object selected, the onion skin at half strength.
void MakeDocument(const Size& size) {
  Kit();
  starteditor();
  for (int i = 0; i < size.objects; ++i) newobj(("object " + std::to_string(i)).c_str());
  enableobjcontrols(true);
  for (int i = 0; i < size.objects; ++i) {
    Tile& t = *tile[i];
    Draw(t, i, size.side, size.pictures);
    t.hasbitmap = true;
    Pose(t, i);
  }
  frame = 1;
  dlg->onionskinbox.Select();
  dlg->transslider.SetPosition(128);
  dlg->bgblueslider.SetPosition(60);
  dlg->objlist.SetSelection(size.objects / 2);
  zoom = size.zoom;
  exrange = {-50, -40, 60, 30, 0, 0};
}

FrameView ViewOfCanvas() {
  return FrameView{getbgcolor(), crosshair(), drawlastframe(), gettransparency(), true,
                   exrange.x1,   exrange.y1,  exrange.x2,      exrange.y2};
}

// Time per redraw of the yardsticks, for the speedup of the others.
std::map<Size, double> plainseconds, plainwalkseconds;

// The thread's processor time: the machine is shared, and the time others
// take from it is no part of a redraw.
double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Seconds per redraw; `prepare` runs before each, outside the clock.
template <typename Prepare, typename Redraw>
double TimeRedraws(benchmark::State& state, Prepare prepare, Redraw redraw) {
  long iterations = 0;
  double seconds = 0, kept = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(iterations);
    state.ResumeTiming();
    const double start = ThreadSeconds();
    redraw(iterations);
    seconds += ThreadSeconds() - start;
    kept = std::max(kept, static_cast<double>(dlg->canvas.keptbytes()));
    ++iterations;
  }
  seconds /= static_cast<double>(iterations);
  state.counters["tick_fraction"] = seconds / kTick;
  state.counters["kept_mb"] = kept / (1 << 20);
  return seconds;
}

void Report(benchmark::State& state, const std::map<Size, double>& yardstick, double seconds,
            Pictures pictures = Pictures::filled) {
  const auto plain = yardstick.find(SizeOf(state, pictures));
  state.counters["speedup"] = plain == yardstick.end() ? 0 : plain->second / seconds;
}

// A drag tick: the selected object moves by one pixel.
void Nudge(long iteration) { tile[selected()]->x[frame] += iteration % 2 ? 1 : -1; }

// The walk starts at frame 1 and goes on through 255 to 0; the rows that
// walk go as far as frame kWalkFrames.
constexpr int kWalkFrames = 64;
void NextFrame(long iteration) { frame = static_cast<uint8_t>(1 + iteration); }

void Plain(benchmark::State& state) {
  MakeDocument(SizeOf(state));
  MAS::Bitmap target(400, 300);
  plainseconds[SizeOf(state)] = TimeRedraws(state, Nudge, [&](long) {
    plaincanvas(target, tile, tiles, frame, offx, offy, zoom, ViewOfCanvas());
  });
  state.counters["speedup"] = 1;
  stopeditor();
}

void PlainWalk(benchmark::State& state, Pictures pictures) {
  MakeDocument(SizeOf(state, pictures));
  MAS::Bitmap target(400, 300);
  plainwalkseconds[SizeOf(state, pictures)] = TimeRedraws(state, NextFrame, [&](long) {
    plaincanvas(target, tile, tiles, frame, offx, offy, zoom, ViewOfCanvas());
  });
  state.counters["speedup"] = 1;
  stopeditor();
}

void PlainWalk(benchmark::State& state) { PlainWalk(state, Pictures::filled); }

void Drag(benchmark::State& state) {
  MakeDocument(SizeOf(state));
  MAS::Bitmap target(400, 300);
  Report(state, plainseconds, TimeRedraws(state, Nudge, [&](long) { dlg->canvas.Draw(target); }));
  stopeditor();
}

void JointedDrag(benchmark::State& state) {
  MakeDocument(SizeOf(state));
  for (int i = 1; i < tiles; ++i) rig([i](SpriteDocument& d) { return setparent(d, i, i - 1); });
  dlg->objlist.SetSelection(0);
  MAS::Bitmap target(400, 300);
  double rigseconds = 0;
  const double seconds = TimeRedraws(state, [](long) {}, [&](long i) {
    const double start = ThreadSeconds();
    rig([i](SpriteDocument& d) {
      const auto root = worldpose(d, 0, frame);
      return placepivot(d, 0, frame, root.x + (i % 2 ? 1 : -1), root.y);
    });
    rigseconds += ThreadSeconds() - start;
    dlg->canvas.Draw(target);
  });
  state.counters["rig_tick_fraction"] = rigseconds / static_cast<double>(state.iterations()) / kTick;
  Report(state, plainseconds, seconds);
  stopeditor();
}

void FrameStep(benchmark::State& state) {
  MakeDocument(SizeOf(state));
  MAS::Bitmap target(400, 300);
  Report(state, plainseconds, TimeRedraws(state, [](long i) { frame = i % 2 ? 2 : 1; }, [&](long) {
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
  MakeDocument(SizeOf(state));
  const int scale = static_cast<int>(state.range(3));
  const MAS::Rect place{dlg->canvas.x(), dlg->canvas.y(), dlg->canvas.w(), dlg->canvas.h()};
  MAS::Bitmap target(place.w, place.h);
  BITMAP* composed = create_bitmap(640, 480);
  clear_to_color(composed, makecol(0, 0, 0));
  MAS::WindowPicture picture;
  picture.Create(640, 480, scale);
  BITMAP* window = create_bitmap(640 * scale, 480 * scale);
  const MAS::Cursor* cursor = MAS::TheSkin().GetCursor(MAS::MOUSE_CROSSHAIR);
  Report(state, plainseconds, TimeRedraws(state, Nudge, [&](long i) {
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

void Walk(benchmark::State& state, Pictures pictures) {
  MakeDocument(SizeOf(state, pictures));
  MAS::Bitmap target(400, 300);
  // The walk goes on from frame 0 as shown, with frame 255 as its onion
  // skin: the canvas has seen every picture before, as whenever one walks
  // through frames (the first redraw of pictures new to it is Cold's).
  frame = 0;
  dlg->canvas.Draw(target);
  Report(state, plainwalkseconds, TimeRedraws(state, NextFrame, [&](long) { dlg->canvas.Draw(target); }),
         pictures);
  stopeditor();
}

void Walk(benchmark::State& state) { Walk(state, Pictures::filled); }

// The document written once, then loaded before each redraw as File > Load
// loads it: every picture new to the canvas.
void Cold(benchmark::State& state) {
  const Size size = SizeOf(state);
  MakeDocument(size);
  SpriteDocument document;
  for (int i = 0; i < tiles; ++i) {
    document.names.push_back(dlg->objlist.GetItemText(i));
    document.tiles.push_back(tile[i]);
  }
  const std::string path = "/tmp/canvas-bench-cold.spf";
  if (!savespritefile(path.c_str(), document).empty()) state.SkipWithError("the document could not be saved");
  MAS::Bitmap target(400, 300);
  dlg->canvas.Draw(target);
  Report(state, plainseconds, TimeRedraws(state, [&](long) {
    openspritefile(path.c_str());
    dlg->objlist.SetSelection(size.objects / 2);
  }, [&](long) { dlg->canvas.Draw(target); }));
  std::remove(path.c_str());
  stopeditor();
}

constexpr int kPlaybackFps = 24;

// One loop through the 256 frames, from F5, as the editor's loop runs it:
// which frames showed while it lasted, and the work done.
struct Played {
  std::set<int> shown;
  double seconds = 0;  // the work of the ticks that showed a new frame
};

void PlayOnce(Played& played) {
  PacedDriver& driver = Kit();
  constexpr long long kLoop = 256 * 1000 / kPlaybackFps;  // milliseconds
  long long startedat = 0;
  int lastframe = -1;
  double lastcheck = 0;
  // Each tick looks at the frame its predecessor left on show, then goes on
  // until the loop is over.
  std::function<void()> look = [&] {
    const double now = ThreadSeconds();
    if (frame != lastframe) {
      played.shown.insert(frame);
      if (lastframe >= 0) played.seconds += now - lastcheck;
      lastframe = frame;
    }
    lastcheck = ThreadSeconds();
    if (driver.Milliseconds() - startedat < kLoop)
      driver.script().Call(look);
    else
      driver.script().Key(KEY_F5).Call([] { dlg->Close(); });
  };
  driver.script().Call([&] {
    driver.Pace(true);
    startedat = driver.Milliseconds();
  }).Key(KEY_F5).Call(look);
  dlg->Execute();
  driver.Pace(false);
}

void Playback(benchmark::State& state) {
  MakeDocument(SizeOf(state));
  exrange.start = 0;
  exrange.finish = 255;
  setplaybackfps(kPlaybackFps);
  session.history.reset();
  int dropped = 0;
  double seconds = 0;
  long redraws = 0;
  for (auto _ : state) {
    Played played;
    PlayOnce(played);
    dropped = std::max(dropped, 256 - static_cast<int>(played.shown.size()));
    seconds += played.seconds;
    redraws += static_cast<long>(played.shown.size()) - 1;
  }
  state.counters["frames_dropped"] = dropped;
  state.counters["tick_fraction"] = seconds / static_cast<double>(redraws) / kTick;
  stopeditor();
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"objects", "side", "zoom"});
  for (int n : {16, 64, 255})
    for (int side : {64, 256})
      for (int z : {1, 8}) b->Args({n, side, z});
  b->Unit(benchmark::kMicrosecond);
}

}  // namespace

BENCHMARK(Plain)->Apply(Sizes);
BENCHMARK(PlainWalk)->Apply(Sizes)->Iterations(kWalkFrames);
BENCHMARK_CAPTURE(PlainWalk, outlines, Pictures::outlines)->Apply(Sizes)->Iterations(kWalkFrames);
BENCHMARK(Drag)->Apply(Sizes);
BENCHMARK(FrameStep)->Apply(Sizes);
BENCHMARK(JointedDrag)->ArgNames({"objects", "side", "zoom"})->Args({255, 64, 1})->Unit(benchmark::kMicrosecond);
BENCHMARK(MagnifiedDrag)
    ->ArgNames({"objects", "side", "zoom", "scale"})
    ->ArgsProduct({{16, 255}, {64}, {1, 8}, {1, 2, 3}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Walk)->Apply(Sizes)->Iterations(kWalkFrames);
BENCHMARK_CAPTURE(Walk, outlines, Pictures::outlines)->Apply(Sizes)->Iterations(kWalkFrames);
BENCHMARK(Cold)->Apply(Sizes)->Iterations(10);
BENCHMARK(Playback)
    ->ArgNames({"objects", "side", "zoom"})
    ->Args({16, 64, 1})
    ->Args({64, 64, 1})
    ->Args({255, 64, 1})
    ->Args({64, 256, 1})
    ->Args({255, 256, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
