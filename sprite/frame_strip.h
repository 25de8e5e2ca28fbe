// The frame strip: the frames of an export range, each cut to the export
// rectangle and composed as the canvas composes it (without crosshair,
// onion skin or rectangle), left to right in rows of a given number of
// frames, top to bottom. The editor's strip is one row. Plain data in, a
// picture out: File > "Export as bmp" and command-line programs share it.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "kit/pictures/bitmap.h"
#include "sprite/export_range.h"
#include "sprite/tile.h"

// Frames per row that put any range in one row: the editor's strip.
constexpr int kOneRow = kFrames;

// Where the frames of a range stand: frame start + k in the cell at column
// k % columns and row k / columns, each cell one frame of w x h pixels.
// Fewer frames than columns make one row just as wide as they are.
struct StripLayout {
  int left, top;      // the rectangle's top-left corner, frame coordinates
  int w, h;           // one frame
  int frames;         // in the range
  int columns, rows;
  int cellx(int k) const { return k % columns * w; }
  int celly(int k) const { return k / columns * h; }
  int stripw() const { return columns * w; }
  int striph() const { return rows * h; }
};
// The range must have no problem, and columns be at least 1.
StripLayout striplayout(const ExportRange& range, int columns);

// Why the range cannot be exported in rows of `columns` frames, in words for
// a message, or "": frames in the wrong order or outside 0..255, a
// rectangle without width or height or too far out, a strip beyond 64 M
// pixels.
std::string stripproblem(const ExportRange& range, int columns);

// Shared between an export and whoever watches it from another thread.
struct StripProgress {
  std::atomic<int> framesdone{0};      // frames composed so far
  std::atomic<bool> cancelled{false};  // set by the watcher: the export stops as soon as it can
};

// What became of a strip: whole, or why not.
struct StripComposition {
  bool whole;
  // The index of the object that could not be drawn (there was no memory to
  // turn its picture) and the first frame it was to be drawn in; -1 when
  // there was no memory for the strip itself, or when `failure` says why.
  int object = -1;
  int frame = -1;
  bool cancelled = false;  // the watcher cancelled it
  std::string failure{};   // an error that stopped the composing, in words; "" otherwise
  int threads = 0;         // how many threads composed; 0 when the budget let none start
  explicit operator bool() const { return whole; }
};

// An export's memory budget when none is chosen: a quarter of the
// machine's memory.
std::size_t defaultexportbudget();

// Composes the strip of `count` objects over the background colour, cells
// that no frame fills included, each frame as composeframe would (without
// crosshair, onion skin or rectangle). The range must have no problem.
// The frames are shared out among `threads` threads (0: one per core of
// the machine), the calling one among them; the strip comes out the same
// whatever their number. `progress`, if given, counts the frames as they
// are done and is asked between frames whether to stop. A strip that
// cannot be whole is not kept: `strip` then holds nothing.
//
// `budget`, when not 0, is the most bytes the strip and the threads' work
// may take: each thread needs its frames and the largest rotation square
// of the range, so large squares leave fewer threads. When the strip and
// one thread cannot fit, the composition fails before anything is
// allocated: naming the first object and frame whose square does not fit,
// as when there is no memory to turn it, or with object -1 when the strip
// itself does not.
StripComposition composestrip(MAS::Bitmap& strip, const Tile* const* objects, int count, const ExportRange& range,
                              int columns, int background, StripProgress* progress = nullptr, int threads = 0,
                              std::size_t budget = 0);

// Writes a picture by its name's extension (PNG, TGA, PCX; BMP for any
// other name), replacing an earlier file only once the new one is whole.
// "" on success, else what went wrong: a format that cannot hold a picture
// so large is refused before anything is written. Once `cancelled` (when
// given) turns true on another thread, the writing stops and any earlier
// file stays as it was.
std::string writestrip(const char* path, const MAS::Bitmap& strip, const std::atomic<bool>* cancelled = nullptr);
