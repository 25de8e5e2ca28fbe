#include "sprite/frame_strip.h"

#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "kit/pictures/pixel_pages.h"
#include "sprite/frame_composer.h"
#include "sprite/placement.h"
#include "sprite/safe_write.h"
#include "sprite/tile.h"

namespace {

// Corners further out would overflow the placement's int arithmetic; no
// object reaches anywhere near them.
constexpr long long kMaxCorner = 1LL << 30;

// The strip's size before anything is cut to int: corners 2^30 apart make
// a frame wider than an int holds.
struct StripSize {
  long long framew, frameh;
  long long frames, columns, rows;
};

StripSize sizeofstrip(const ExportRange& range, int columns) {
  StripSize s;
  s.framew = std::llabs(static_cast<long long>(range.x1) - range.x2);
  s.frameh = std::llabs(static_cast<long long>(range.y1) - range.y2);
  s.frames = static_cast<long long>(range.finish) - range.start + 1;
  s.columns = std::clamp<long long>(columns, 1, s.frames);
  s.rows = (s.frames + s.columns - 1) / s.columns;
  return s;
}

// What the threads composing one strip share. Frames are handed out in
// order, so when frame k turns out to lack an object every frame before it
// has been handed out already: the first such frame is found whatever the
// number of threads.
struct StripWork {
  const Tile* const* objects;
  int count;
  int start;  // the range's first frame
  StripLayout layout;
  int background;
  StripProgress* progress;
  MAS::Bitmap& strip;

  std::atomic<int> next{0};                 // the next frame to hand out, from 0
  std::atomic<int> firstleftout{INT_MAX};   // the first frame that lacks an object
  std::atomic<bool> stopped{false};         // a thread failed: the others stop too
};

// How one thread's composing ended.
struct WorkerEnd {
  int frame = INT_MAX;  // the first frame it found lacking an object, and which one
  int object = -1;
  // Kept as it was thrown: putting it into words takes memory, which the
  // thread may have run out of.
  std::exception_ptr error;
};

bool cancelled(const StripProgress* progress) { return progress && progress->cancelled; }

// Composes frames as they are handed out, each on a frame bitmap of the
// thread's own and then into its own cell of the strip, until none is left
// or there is no point going on.
void composeframes(StripWork& work, WorkerEnd& end) {
  const StripLayout& layout = work.layout;
  MAS::Bitmap frame(layout.w, layout.h);
  if (!frame) throw std::bad_alloc();
  FrameComposer composer;
  const FrameView view{work.background, false, false, 0, false, 0, 0, 0, 0};
  for (;;) {
    if (work.stopped || cancelled(work.progress)) return;
    const int k = work.next++;
    if (k >= layout.frames || k > work.firstleftout) return;
    const int f = work.start + k;
    const int leftout = composer.compose(frame, work.objects, work.count, f, -layout.left, -layout.top, view, -1);
    if (leftout >= 0) {
      end.frame = f;
      end.object = leftout;
      // Frames after it are not worth composing; those before it still are,
      // one of them may lack an object too.
      int first = work.firstleftout;
      while (k < first && !work.firstleftout.compare_exchange_weak(first, k)) continue;
      return;
    }
    // Allegro's blit rather than the Bitmap's: the latter would give the
    // strip a new serial from several threads at once. The cells do not
    // overlap, so the threads never write the same pixels.
    blit(frame.bmp(), work.strip.bmp(), 0, 0, layout.cellx(k), layout.celly(k), layout.w, layout.h);
    if (work.progress) ++work.progress->framesdone;
  }
}

// A worker's error does not escape its thread: it stops the others and
// becomes the composition's failure.
void composeframescaught(StripWork& work, WorkerEnd& end) {
  try {
    composeframes(work, end);
  } catch (...) {
    end.error = std::current_exception();
    work.stopped = true;
  }
}

// A worker's error in words for a message.
std::string failureof(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    return "there is not enough memory";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "an unknown error";
  }
}

// How many threads compose: as asked, or one per core; no more than there
// are frames. The composers draw with Allegro's rotation, clear and blit,
// which keep nothing outside the bitmaps they are given, and stretch under
// MAS::AllegroStretchLock, for Allegro's stretchers share their work.
int threadsfor(int asked, int frames) {
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(asked > 0 ? asked : cores, 1, frames);
}

// The frame a thread composes on and the layers its composer keeps, each of
// the frame's size (as many as four, with a bit per pixel of coverage).
constexpr std::size_t kFramesPerThread = 6;

std::size_t bytesof(long long w, long long h) {
  return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * ((get_color_depth() + 7) / 8);
}

// How the budget shares out: how many threads, or the first object and
// frame whose rotation square cannot fit beside the strip and one thread.
struct BudgetPlan {
  int threads;
  int object = -1, frame = -1;
  bool fits = true;
};

BudgetPlan planbudget(const Tile* const* objects, int count, const ExportRange& range, const StripLayout& layout,
                      std::size_t budget, int threads) {
  if (budget == 0) return {threads};
  const std::size_t strip = bytesof(layout.stripw(), layout.striph());
  const std::size_t thread = kFramesPerThread * bytesof(layout.w, layout.h);
  if (strip + thread > budget) return {0, -1, -1, false};
  const std::size_t room = budget - strip - thread;
  std::size_t largest = 0;
  for (int f = range.start; f <= range.finish; ++f) {
    for (int i = 0; i < count; ++i) {
      const Tile& t = *objects[i];
      if (!isdrawn(t, f)) continue;
      const Placement p = placement(t, f);
      const int x = p.left - layout.left, y = p.top - layout.top;
      // As the composer plans: an object that leaves no pixel in the frame
      // is never turned.
      if (p.width == 0 || x >= layout.w || y >= layout.h || x + p.width <= 0 || y + p.height <= 0) continue;
      const std::size_t square = bytesof(p.side, p.side);
      if (square > room) return {0, i, f, false};
      largest = std::max(largest, square);
    }
  }
  const std::size_t fitting = (budget - strip) / (thread + largest);
  return {static_cast<int>(std::min<std::size_t>(threadsfor(threads, layout.frames), fitting))};
}

}  // namespace

std::size_t defaultexportbudget() {
  return static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 4;
}

StripLayout striplayout(const ExportRange& range, int columns) {
  const StripSize s = sizeofstrip(range, columns);
  return StripLayout{std::min(range.x1, range.x2),      std::min(range.y1, range.y2),   static_cast<int>(s.framew),
                     static_cast<int>(s.frameh),        static_cast<int>(s.frames),     static_cast<int>(s.columns),
                     static_cast<int>(s.rows)};
}

std::string stripproblem(const ExportRange& range, int columns) {
  if (range.start > range.finish) return "Start position is higher than end position!";
  if (range.start < 0 || range.finish >= kFrames) return "The export frames lie outside 0 to 255.";
  for (long long corner : {range.x1, range.y1, range.x2, range.y2})
    if (std::llabs(corner) > kMaxCorner) return "The export rectangle lies too far from the origin.";
  const StripSize s = sizeofstrip(range, columns);
  if (s.framew == 0 || s.frameh == 0) return "The export rectangle has no width or height.";
  // Each side below the limit first, so that their product cannot overflow.
  const long long w = s.framew * s.columns, h = s.frameh * s.rows;
  if (w > MAS::kMaxPicturePixels || h > MAS::kMaxPicturePixels || w * h > MAS::kMaxPicturePixels)
    return "The strip would be " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than 64 M pixels.";
  return "";
}

StripComposition composestrip(MAS::Bitmap& strip, const Tile* const* objects, int count, const ExportRange& range,
                              int columns, int background, StripProgress* progress, int threads,
                              std::size_t budget) {
  const StripLayout layout = striplayout(range, columns);
  const BudgetPlan plan = planbudget(objects, count, range, layout, budget, threads);
  if (!plan.fits) {
    strip.Destroy();
    return {false, plan.object, plan.frame};
  }
  strip.Create(layout.stripw(), layout.striph());
  if (!strip) return {false};
  // The composers' blits would otherwise fault the strip in page by page.
  MAS::AdviseHugePixelPages(strip.bmp(), true);
  // Cells after the last frame of a short last row show the background.
  if (layout.columns * layout.rows > layout.frames) strip.Clear(background);

  StripWork work{objects, count, range.start, layout, background, progress, strip};
  std::vector<WorkerEnd> ends(threadsfor(plan.threads, layout.frames));
  std::vector<std::thread> others;
  // A thread the system will not start (short of threads or of memory)
  // leaves its frames to those started. Their room is taken first, so that
  // a failure cannot drop one already running.
  try {
    others.reserve(ends.size() - 1);
    for (std::size_t t = 1; t < ends.size(); ++t)
      others.emplace_back(composeframescaught, std::ref(work), std::ref(ends[t]));
  } catch (const std::exception&) {
  }
  composeframescaught(work, ends[0]);
  for (std::thread& other : others) other.join();
  strip.Changed();

  StripComposition composed{true};
  for (const WorkerEnd& end : ends) {
    if (end.error && composed.failure.empty()) composed = {false, -1, -1, false, failureof(end.error)};
    if (end.object >= 0 && composed.failure.empty() && (composed.whole || end.frame < composed.frame))
      composed = {false, end.object, end.frame};
  }
  if (cancelled(progress)) composed = {false, -1, -1, true};
  composed.threads = static_cast<int>(others.size()) + 1;
  if (!composed) strip.Destroy();
  return composed;
}

std::string writestrip(const char* path, const MAS::Bitmap& strip, const std::atomic<bool>* cancelled) {
  const MAS::PictureFormat format = MAS::PictureFormatOf(path);
  if (const char* problem = MAS::FormatSizeProblem(format, strip.w(), strip.h())) return problem;
  return writesafely(path, [&](const char* temporary) { return MAS::WritePicture(temporary, strip, format, cancelled); });
}
