#include "commands/strip_export.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/placement.h"
#include "document/safe_write.h"
#include "document/tile.h"
#include "kit/picture_file.h"

namespace {

// Corners further out would overflow the placement's int arithmetic; no
// object reaches anywhere near them.
constexpr long long kMaxCorner = 1LL << 30;

struct StripShape {
  int left, top;       // the rectangle's top-left corner, frame coordinates
  long long w, h;      // one frame's size
  long long frames;
};

StripShape shapeof(const ExportRange& range) {
  return StripShape{std::min(range.x1, range.x2), std::min(range.y1, range.y2),
                    std::llabs(static_cast<long long>(range.x1) - range.x2),
                    std::llabs(static_cast<long long>(range.y1) - range.y2),
                    static_cast<long long>(range.finish) - range.start + 1};
}

}  // namespace

std::string stripproblem(const ExportRange& range) {
  if (range.start > range.finish) return "Start position is higher than end position!";
  if (range.start < 0 || range.finish >= kFrames) return "The export frames lie outside 0 to 255.";
  for (long long corner : {range.x1, range.y1, range.x2, range.y2})
    if (std::llabs(corner) > kMaxCorner) return "The export rectangle lies too far from the origin.";
  const StripShape shape = shapeof(range);
  if (shape.w == 0 || shape.h == 0) return "The export rectangle has no width or height.";
  const long long w = shape.w * shape.frames;
  if (w * shape.h > MAS::kMaxPicturePixels)
    return "The strip would be " + std::to_string(w) + " x " + std::to_string(shape.h) +
           " pixels, more than 64 M pixels.";
  return "";
}

bool composestrip(MAS::Bitmap& strip, const Tile* const* objects, int count, const ExportRange& range,
                  int background) {
  const StripShape shape = shapeof(range);
  const int w = static_cast<int>(shape.w), h = static_cast<int>(shape.h);
  strip.Create(w * static_cast<int>(shape.frames), h);
  MAS::Bitmap frame(w, h);
  if (!strip || !frame) {
    strip.Destroy();
    return false;
  }
  for (int f = range.start; f <= range.finish; ++f) {
    // Each frame on a picture of its own, so that nothing spills into its
    // neighbours. Objects are placed one by one rather than through the
    // canvas's composer, whose kept sprites pay off only when frames repeat
    // what the last one drew.
    frame.Clear(background);
    for (int i = 0; i < count; ++i)
      if (isdrawn(*objects[i], f)) placeobject(frame, *objects[i], f, -shape.left, -shape.top);
    frame.Blit(strip, 0, 0, (f - range.start) * w, 0, w, h);
  }
  return true;
}

std::string writestrip(const char* path, const MAS::Bitmap& strip) {
  return writesafely(path, [&](const char* temporary) { return strip.Save(temporary); });
}
