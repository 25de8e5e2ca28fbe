#include "tools/spftool/animated_gif.h"

#include <allegro.h>
#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "kit/pictures/output_file.h"
#include "sprite/safe_write.h"

namespace {

// The GIF format's limits: sizes and delays are 16-bit words, and a colour
// table holds at most 256 colours.
constexpr int kMaxWord = 65535;
constexpr size_t kMaxColours = 256;

using Rgb = uint32_t;  // 0xRRGGBB

// Channel 0 is red, 1 green, 2 blue.
int channel(Rgb colour, int axis) { return colour >> (16 - 8 * axis) & 255; }

std::vector<Rgb> pixelsof(BITMAP* frame) {
  const int depth = bitmap_color_depth(frame);
  std::vector<Rgb> pixels;
  pixels.reserve(static_cast<size_t>(frame->w) * frame->h);
  for (int y = 0; y < frame->h; ++y)
    for (int x = 0; x < frame->w; ++x) {
      const int c = getpixel(frame, x, y);
      pixels.push_back(Rgb(getr_depth(depth, c)) << 16 | getg_depth(depth, c) << 8 | getb_depth(depth, c));
    }
  return pixels;
}

struct ColourCount {
  Rgb colour;
  uint32_t pixels;
};

// The distinct colours of `pixels` in increasing order, each with the
// number of pixels of that colour.
std::vector<ColourCount> histogram(std::vector<Rgb> pixels) {
  std::sort(pixels.begin(), pixels.end());
  std::vector<ColourCount> counts;
  for (Rgb p : pixels) {
    if (counts.empty() || counts.back().colour != p) counts.push_back({p, 0});
    ++counts.back().pixels;
  }
  return counts;
}

// A box of median cut: a run of the colours being divided, with the side
// along which it is longest.
struct Box {
  size_t begin, end;
  int axis, length;
};

Box boxof(const std::vector<ColourCount>& colours, size_t begin, size_t end) {
  int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  for (size_t i = begin; i < end; ++i)
    for (int a = 0; a < 3; ++a) {
      low[a] = std::min(low[a], channel(colours[i].colour, a));
      high[a] = std::max(high[a], channel(colours[i].colour, a));
    }
  Box box{begin, end, 0, high[0] - low[0]};
  for (int a = 1; a < 3; ++a)
    if (high[a] - low[a] > box.length) box = Box{begin, end, a, high[a] - low[a]};
  return box;
}

// Cuts the box along its longest side at the value where half of its
// pixels lie at or below; both halves keep at least one colour. Which
// colours go to which half depends on nothing but their values, so the same
// frame always gives the same palette.
std::pair<Box, Box> cut(std::vector<ColourCount>& colours, const Box& box) {
  uint64_t atvalue[256] = {};
  uint64_t total = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    atvalue[channel(colours[i].colour, box.axis)] += colours[i].pixels;
    total += colours[i].pixels;
  }
  int highest = 255;
  while (atvalue[highest] == 0) --highest;
  int median = 0;
  uint64_t below = atvalue[0];
  while (2 * below < total) below += atvalue[++median];
  // Cutting at the highest value would leave the upper half empty; the next
  // value down that some colour has cuts instead.
  if (median == highest) {
    --median;
    while (atvalue[median] == 0) --median;
  }
  const auto middle = std::partition(colours.begin() + box.begin, colours.begin() + box.end,
                                     [&](const ColourCount& c) { return channel(c.colour, box.axis) <= median; });
  const size_t split = middle - colours.begin();
  return {boxof(colours, box.begin, split), boxof(colours, split, box.end)};
}

Rgb meancolour(const std::vector<ColourCount>& colours, const Box& box) {
  uint64_t sums[3] = {0, 0, 0}, pixels = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    for (int a = 0; a < 3; ++a) sums[a] += uint64_t(channel(colours[i].colour, a)) * colours[i].pixels;
    pixels += colours[i].pixels;
  }
  Rgb mean = 0;
  for (int a = 0; a < 3; ++a) mean = mean << 8 | Rgb((sums[a] + pixels / 2) / pixels);
  return mean;
}

// Median cut: the box with the longest side is cut in two until there are
// `size` boxes; each box gives the mean of its pixels.
std::vector<Rgb> mediancut(std::vector<ColourCount> colours, size_t size) {
  std::vector<Box> boxes{boxof(colours, 0, colours.size())};
  while (boxes.size() < size) {
    const auto longest = std::max_element(boxes.begin(), boxes.end(),
                                          [](const Box& a, const Box& b) { return a.length < b.length; });
    if (longest->length == 0) break;
    const std::pair<Box, Box> halves = cut(colours, *longest);
    *longest = halves.first;
    boxes.push_back(halves.second);
  }
  std::vector<Rgb> palette;
  for (const Box& box : boxes) palette.push_back(meancolour(colours, box));
  return palette;
}

int distance(Rgb a, Rgb b) {
  int sum = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const int d = channel(a, axis) - channel(b, axis);
    sum += d * d;
  }
  return sum;
}

// Finds a palette's nearest entry to a colour without trying every entry:
// the colour cube is cut into cells, and each cell keeps the entries that
// can be nearest to some colour in it. No colour in a cell is further from
// its nearest entry than the cell's far corner from the entry whose far
// corner is nearest; an entry whose near corner lies further than that
// cannot be the nearest.
class NearestColour {
 public:
  explicit NearestColour(const std::vector<Rgb>& palette) : palette_(palette) {}

  // On a tie, the entry that comes first in the palette.
  int operator()(Rgb colour) {
    const size_t cell = (channel(colour, 0) >> kCellShift << 2 * kCellBits) |
                        (channel(colour, 1) >> kCellShift << kCellBits) | (channel(colour, 2) >> kCellShift);
    std::vector<int>& candidates = cells_[cell];
    if (candidates.empty()) candidates = candidatesfor(colour);
    int best = INT_MAX, nearest = 0;
    for (int entry : candidates) {
      const int d = distance(palette_[entry], colour);
      if (d < best) {
        best = d;
        nearest = entry;
      }
    }
    return nearest;
  }

 private:
  static constexpr int kCellBits = 3;  // cells per side: 8
  static constexpr int kCellShift = 8 - kCellBits;

  std::vector<int> candidatesfor(Rgb colour) const {
    int near[kMaxColours], far[kMaxColours];
    int bound = INT_MAX;
    for (size_t entry = 0; entry < palette_.size(); ++entry) {
      near[entry] = far[entry] = 0;
      for (int axis = 0; axis < 3; ++axis) {
        const int low = channel(colour, axis) >> kCellShift << kCellShift, high = low + (1 << kCellShift) - 1;
        const int v = channel(palette_[entry], axis);
        const int outside = v < low ? low - v : v > high ? v - high : 0;
        const int across = std::max(v - low, high - v);
        near[entry] += outside * outside;
        far[entry] += across * across;
      }
      bound = std::min(bound, far[entry]);
    }
    std::vector<int> candidates;
    for (size_t entry = 0; entry < palette_.size(); ++entry)
      if (near[entry] <= bound) candidates.push_back(static_cast<int>(entry));
    return candidates;
  }

  const std::vector<Rgb>& palette_;
  std::array<std::vector<int>, 1 << 3 * kCellBits> cells_;
};

// A frame as a GIF holds it: a colour table and an index into it per pixel.
struct IndexedFrame {
  std::vector<GifColorType> table;
  std::vector<GifPixelType> indices;
};

IndexedFrame indexed(BITMAP* frame) {
  const std::vector<Rgb> pixels = pixelsof(frame);
  const std::vector<ColourCount> colours = histogram(pixels);
  std::vector<Rgb> palette;
  // Index of the palette entry for each of `colours`.
  std::vector<GifPixelType> entryof(colours.size());
  if (colours.size() <= kMaxColours) {
    for (size_t i = 0; i < colours.size(); ++i) {
      palette.push_back(colours[i].colour);
      entryof[i] = static_cast<GifPixelType>(i);
    }
  } else {
    palette = mediancut(colours, kMaxColours);
    NearestColour nearest(palette);
    for (size_t i = 0; i < colours.size(); ++i) entryof[i] = static_cast<GifPixelType>(nearest(colours[i].colour));
  }

  IndexedFrame result;
  // A GIF colour table has a power of two entries, at least two.
  result.table.resize(size_t(1) << GifBitSize(static_cast<int>(palette.size())), GifColorType{0, 0, 0});
  for (size_t i = 0; i < palette.size(); ++i)
    result.table[i] = GifColorType{static_cast<GifByteType>(channel(palette[i], 0)),
                                   static_cast<GifByteType>(channel(palette[i], 1)),
                                   static_cast<GifByteType>(channel(palette[i], 2))};
  result.indices.reserve(pixels.size());
  for (Rgb p : pixels) {
    const auto found = std::lower_bound(colours.begin(), colours.end(), p,
                                        [](const ColourCount& c, Rgb colour) { return c.colour < colour; });
    result.indices.push_back(entryof[found - colours.begin()]);
  }
  return result;
}

// Browsers loop an animation only when it carries this extension; a loop
// count of 0 means for ever.
bool putloopforever(GifFileType* gif) {
  static const char kApplication[] = "NETSCAPE2.0";
  static const GifByteType kForever[] = {1, 0, 0};  // sub-block 1: the loop count, a little-endian word
  return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kApplication - 1, kApplication) == GIF_OK &&
         EGifPutExtensionBlock(gif, sizeof kForever, kForever) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
}

// Indexes the frames of an animation on a pool of threads while the writer
// takes them one after another, in order: a frame's colour table and index
// image depend on that frame alone, and the writer gets exactly what it
// would have computed itself. Workers run at most a few frames ahead of the
// writer, so that the index images held at once stay few whatever the
// number of frames. A worker's exception (no memory for a frame) is thrown
// again in the writer when it takes its next frame.
class FrameIndexer {
 public:
  // `threads` workers; with fewer than two the writer indexes each frame
  // itself as it takes it, as it also does when no thread can be started.
  FrameIndexer(const std::vector<BITMAP*>& frames, int threads)
      : frames_(frames), ready_(kFramesAheadPerThread * static_cast<size_t>(std::max(threads, 1))) {
    if (threads < 2) return;
    workers_.reserve(threads);
    for (int t = 0; t < threads; ++t) {
      try {
        workers_.emplace_back([this] { work(); });
      } catch (...) {
        break;  // no thread to be had, or no memory for one: the ones started go on alone
      }
    }
  }
  FrameIndexer(const FrameIndexer&) = delete;
  FrameIndexer& operator=(const FrameIndexer&) = delete;
  ~FrameIndexer() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  // The frame after the one taken last, the first at first.
  IndexedFrame next() {
    if (workers_.empty()) return indexed(frames_[taken_++]);
    std::unique_lock<std::mutex> lock(mutex_);
    std::optional<IndexedFrame>& slot = ready_[taken_ % ready_.size()];
    changed_.wait(lock, [&] { return failure_ || slot; });
    if (failure_) std::rethrow_exception(failure_);
    IndexedFrame frame = std::move(*slot);
    slot.reset();
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    return frame;
  }

 private:
  static constexpr size_t kFramesAheadPerThread = 2;

  // Frame k goes into slot k % slots, which the writer has emptied: a
  // worker claims frame k only once frame k - slots is taken.
  void work() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      const auto done = [&] { return stopping_ || failure_ || claimed_ == frames_.size(); };
      changed_.wait(lock, [&] { return done() || claimed_ < taken_ + ready_.size(); });
      if (done()) return;
      const size_t k = claimed_++;
      lock.unlock();
      std::optional<IndexedFrame> frame;
      std::exception_ptr error;
      try {
        frame = indexed(frames_[k]);
      } catch (...) {
        error = std::current_exception();
      }
      lock.lock();
      if (error && !failure_) failure_ = error;
      if (frame) ready_[k % ready_.size()] = std::move(frame);
      changed_.notify_all();
    }
  }

  const std::vector<BITMAP*>& frames_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<IndexedFrame>> ready_;
  size_t claimed_ = 0;  // frames handed to workers
  size_t taken_ = 0;    // frames the writer has taken
  std::exception_ptr failure_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

bool putframe(GifFileType* gif, IndexedFrame& image, int w, int h, int delay) {
  // Every frame covers the whole screen, so what is left of the one before
  // never shows.
  const GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay, NO_TRANSPARENT_COLOR};
  GifByteType extension[4];
  const size_t length = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR) return false;

  ColorMapObject* table = GifMakeMapObject(static_cast<int>(image.table.size()), image.table.data());
  if (!table) {
    gif->Error = E_GIF_ERR_NOT_ENOUGH_MEM;
    return false;
  }
  const bool described = EGifPutImageDesc(gif, 0, 0, w, h, false, table) == GIF_OK;
  GifFreeMapObject(table);
  if (!described) return false;
  for (int y = 0; y < h; ++y)
    if (EGifPutLine(gif, image.indices.data() + static_cast<size_t>(y) * w, w) == GIF_ERROR) return false;
  return true;
}

bool putanimation(GifFileType* gif, const std::vector<BITMAP*>& frames, const std::vector<int>& delays,
                  int threads) {
  const int w = frames[0]->w, h = frames[0]->h;
  EGifSetGifVersion(gif, true);
  // No global colour table: each frame brings its own.
  if (EGifPutScreenDesc(gif, w, h, 8, 0, nullptr) == GIF_ERROR) return false;
  if (!putloopforever(gif)) return false;
  FrameIndexer indexer(frames, threads);
  for (size_t k = 0; k < frames.size(); ++k) {
    IndexedFrame image = indexer.next();
    if (!putframe(gif, image, w, h, delays[k])) return false;
  }
  return true;
}

std::string giffailure(const char* reason) { return std::string("the GIF could not be written: ") + reason; }

std::string giffailure(int error) {
  // Some of giflib's failures leave no code behind.
  const char* reason = GifErrorString(error);
  return giffailure(reason ? reason : "giflib gave no reason");
}

// giflib writes through the file, which keeps any write that fails even
// where giflib itself does not look.
int putbytes(GifFileType* gif, const GifByteType* bytes, int length) {
  MAS::OutputFile& file = *static_cast<MAS::OutputFile*>(gif->UserData);
  file.Write(bytes, static_cast<size_t>(length));
  return file.Failed() ? 0 : length;
}

std::string writegif(const char* path, const std::vector<BITMAP*>& frames, const std::vector<int>& delays,
                     int threads) {
  MAS::OutputFile file(path);
  int error = E_GIF_SUCCEEDED;
  GifFileType* gif = EGifOpen(&file, putbytes, &error);
  if (!gif) return giffailure(error);
  bool written = false;
  try {
    written = putanimation(gif, frames, delays, threads);
  } catch (...) {
    // No memory to index a frame: the file is abandoned, giflib's memory
    // freed, and the caller told.
    EGifCloseFile(gif, &error);
    throw;
  }
  const int writeerror = gif->Error;
  // Closing writes the trailer, so it can fail too.
  const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
  // What the system said of a failed write says more than giflib's code.
  if (!file.Close()) return giffailure(std::strerror(errno));
  if (!written) return giffailure(writeerror);
  if (!closed) return giffailure(error);
  return "";
}

std::string animationproblem(const std::vector<BITMAP*>& frames, const std::vector<int>& delays) {
  if (frames.empty()) return "there are no frames to write";
  if (delays.size() != frames.size())
    return "there are " + std::to_string(frames.size()) + " frames but " + std::to_string(delays.size()) +
           " delays";
  const int w = frames[0]->w, h = frames[0]->h;
  if (w < 1 || h < 1 || w > kMaxWord || h > kMaxWord)
    return "frames of " + std::to_string(w) + " x " + std::to_string(h) + " pixels cannot be a GIF's";
  for (size_t k = 0; k < frames.size(); ++k) {
    if (frames[k]->w != w || frames[k]->h != h)
      return "frame " + std::to_string(k) + " is " + std::to_string(frames[k]->w) + " x " +
             std::to_string(frames[k]->h) + " pixels, frame 0 " + std::to_string(w) + " x " + std::to_string(h);
    if (delays[k] < 0 || delays[k] > kMaxWord)
      return "frame " + std::to_string(k) + "'s delay of " + std::to_string(delays[k]) +
             " centiseconds lies outside 0 to " + std::to_string(kMaxWord);
  }
  return "";
}

}  // namespace

std::string writeanimatedgif(const char* path, const std::vector<BITMAP*>& frames, const std::vector<int>& delays,
                             int threads) {
  const std::string problem = animationproblem(frames, delays);
  if (!problem.empty()) return problem;
  if (threads == 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string giffailed;
  const std::string failure = writesafely(path, [&](const char* temporary) {
    giffailed = writegif(temporary, frames, delays, threads);
    return giffailed.empty();
  });
  // giflib's reason says more than that the write failed.
  return giffailed.empty() ? failure : giffailed;
}
