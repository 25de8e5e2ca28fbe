// What an undo step costs at 255 objects of 64 x 64 pictures: the time to
// record one, to undo and redo it, and the bytes it holds; beside the
// yardstick of keeping a step the simple way, a copy of the whole document
// (every object's values and picture).
//
// Rows:
//   UndoRecordValue   one value of one object changed inside a Change, as a
//                     drag tick or a scroller step records it;
//   UndoRecordPicture one picture changed (as MERGE does);
//   UndoRecordTween   every object tweened from frame 0 to frame 255 with
//                     ease in-out, as the Tween window's "Every object"
//                     does: all values of all objects change in one step;
//   UndoAndRedo       one value step undone and done again;
//   UndoIdle          the checkpoint the window takes when nothing changed;
//   UndoRecordValueAtSize/N  one value step in a document of 4 pictures of
//                     N x N: at 64 and at 8192 (1 GB of pixels), a step
//                     that changes no picture must cost the same;
//   WholeDocumentCopy the yardstick.
// Counters: step_bytes (what the history holds per step), speedup (the
// yardstick's time / this row's).
#include <allegro.h>
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "app/lifetime.h"
#include "bench_kit.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/document_state.h"
#include "document/session.h"
#include "sprite/tween.h"

namespace {

constexpr int kObjects = 255;
double yardstickseconds = 0;

void MakeDocument() {
  Kit();
  starteditor();
  for (int i = 0; i < kObjects; ++i) newobj(("object " + std::to_string(i)).c_str());
  enableobjcontrols(true);
  for (int i = 0; i < kObjects; ++i) {
    Tile& t = *tile[i];
    t.Create(64, 64);
    t.Clear(MAS::Color(i % 256, 120, 200));
    t.hasbitmap = true;
    for (int f = 0; f < kFrames; ++f) t.x[f] = static_cast<int16_t>(i + f);
  }
  dlg->objlist.SetSelection(kObjects / 2);
  session.history.reset();
}

void Report(benchmark::State& state, double seconds) {
  state.counters["speedup"] = yardstickseconds > 0 ? yardstickseconds / seconds : 0;
}

// The thread's processor time per iteration: the machine is shared, and
// the time others take from it is no part of a step.
template <typename Work>
double Time(benchmark::State& state, Work work) {
  auto now = [] {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  };
  long iterations = 0;
  const double start = now();
  for (auto _ : state) work(iterations++);
  return (now() - start) / static_cast<double>(iterations);
}

void WholeDocumentCopy(benchmark::State& state) {
  MakeDocument();
  std::vector<std::unique_ptr<Tile>> copies(kObjects);
  yardstickseconds = Time(state, [&](long) {
    for (int i = 0; i < kObjects; ++i) {
      copies[i] = std::make_unique<Tile>();
      FrameValues::of(*tile[i]).copyto(*copies[i]);
      copies[i]->CopyFrom(*tile[i]);
    }
  });
  state.counters["step_bytes"] = kObjects * (sizeof(FrameValues) + 64 * 64 * 4);
  state.counters["speedup"] = 1;
  copies.clear();
  stopeditor();
}

void UndoRecordValue(benchmark::State& state) {
  MakeDocument();
  Tile& t = *tile[selected()];
  const double seconds = Time(state, [&](long i) {
    Change change("move object");
    t.x[i % kFrames] += 1;
  });
  state.counters["step_bytes"] = static_cast<double>(session.history.bytes()) / static_cast<double>(session.history.steps());
  Report(state, seconds);
  stopeditor();
}

void UndoRecordPicture(benchmark::State& state) {
  MakeDocument();
  Tile& t = *tile[selected()];
  const double seconds = Time(state, [&](long i) {
    Change change("merge object");
    t.PutPixel(static_cast<int>(i % 64), 3, MAS::Color(static_cast<int>(i % 256), 0, 0));
  });
  state.counters["step_bytes"] = static_cast<double>(session.history.bytes()) / static_cast<double>(session.history.steps());
  Report(state, seconds);
  stopeditor();
}

void UndoRecordTween(benchmark::State& state) {
  MakeDocument();
  const double seconds = Time(state, [](long i) {
    Change change("tween every object 0-255");
    for (int o = 0; o < kObjects; ++o) {
      // A new pose in the last key frame, so that every step changes.
      tile[o]->x[kFrames - 1] = static_cast<int16_t>(i % 1000);
      tween(*tile[o], 0, kFrames - 1, EASE_IN_OUT);
    }
  });
  state.counters["step_bytes"] = static_cast<double>(session.history.bytes()) / static_cast<double>(session.history.steps());
  Report(state, seconds);
  stopeditor();
}

void UndoAndRedo(benchmark::State& state) {
  MakeDocument();
  {
    Change change("move object");
    tile[selected()]->x[0] += 5;
  }
  Report(state, Time(state, [](long) {
           session.history.undo();
           session.history.redo();
         }) / 2);
  stopeditor();
}

void UndoIdle(benchmark::State& state) {
  MakeDocument();
  Report(state, Time(state, [](long) { session.history.checkpoint(); }));
  stopeditor();
}

// Four objects of side x side pixels, the first one selected.
void MakeDocumentOfSide(int side) {
  Kit();
  starteditor();
  for (int i = 0; i < 4; ++i) newobj(("part " + std::to_string(i)).c_str());
  enableobjcontrols(true);
  for (int i = 0; i < 4; ++i) {
    Tile& t = *tile[i];
    t.Create(side, side);
    t.Clear(MAS::Color(60 * i, 120, 200));
    t.hasbitmap = true;
  }
  dlg->objlist.SetSelection(0);
  session.history.reset();
}

void UndoRecordValueAtSize(benchmark::State& state) {
  MakeDocumentOfSide(static_cast<int>(state.range(0)));
  Tile& t = *tile[selected()];
  for (auto _ : state) {
    Change change("move object");
    t.x[state.iterations() % kFrames] += 1;
  }
  state.counters["step_bytes"] = static_cast<double>(session.history.bytes()) / static_cast<double>(session.history.steps());
  stopeditor();
}

}  // namespace

BENCHMARK(WholeDocumentCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRecordValue)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRecordPicture)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRecordTween)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoAndRedo)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoIdle)->Unit(benchmark::kMicrosecond);
BENCHMARK(UndoRecordValueAtSize)->Arg(64)->Arg(8192)->Unit(benchmark::kMicrosecond);
