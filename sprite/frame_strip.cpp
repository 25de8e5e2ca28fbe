#include "sprite/frame_strip.h"

#include <algorithm>
#include <cstdlib>

#include "kit/pictures/picture_file.h"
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

}  // namespace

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
                              int columns, int background) {
  const StripLayout layout = striplayout(range, columns);
  strip.Create(layout.stripw(), layout.striph());
  MAS::Bitmap frame(layout.w, layout.h);
  if (!strip || !frame) {
    strip.Destroy();
    return {false};
  }
  // Cells after the last frame of a short last row show the background.
  if (layout.columns * layout.rows > layout.frames) strip.Clear(background);
  for (int k = 0; k < layout.frames; ++k) {
    const int f = range.start + k;
    // Each frame on a picture of its own, so that nothing spills into its
    // neighbours. Objects are placed one by one, the plain way.
    frame.Clear(background);
    for (int i = 0; i < count; ++i) {
      if (!isdrawn(*objects[i], f)) continue;
      // A strip without one of its objects would pass for the animation.
      if (!placeobject(frame, *objects[i], f, -layout.left, -layout.top)) {
        strip.Destroy();
        return {false, i, f};
      }
    }
    frame.Blit(strip, 0, 0, layout.cellx(k), layout.celly(k), layout.w, layout.h);
  }
  return {true};
}

std::string writestrip(const char* path, const MAS::Bitmap& strip) {
  const MAS::PictureFormat format = MAS::PictureFormatOf(path);
  if (const char* problem = MAS::FormatSizeProblem(format, strip.w(), strip.h())) return problem;
  return writesafely(path, [&](const char* temporary) { return MAS::WritePicture(temporary, strip, format); });
}
