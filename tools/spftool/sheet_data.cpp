/*
 * Builds the metadata as a JSON tree and returns it, writing no file; ordered_json keeps the keys
 * in the order written here.
 */
#include "tools/spftool/sheet_data.h"

namespace {

using json = nlohmann::ordered_json;

json size(int w, int h) { return {{"w", w}, {"h", h}}; }

json rectangle(int x, int y, int w, int h) { return {{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

}  // namespace

json sheetdata(const SpriteDocument& document, const ExportRange& range, const StripLayout& layout,
               const std::string& image, const std::vector<int>& durations) {
  json frames = json::array();
  // k counts cells from 0, while names are indexed by frame: with range.start 10, k = 2 takes
  // frame 12's name, cell 2 and durations[2]. durations needs at least layout.frames entries.
  for (int k = 0; k < layout.frames; ++k)
    frames.push_back({{"filename", document.framenames[range.start + k]},
                      {"frame", rectangle(layout.cellx(k), layout.celly(k), layout.w, layout.h)},
                      {"rotated", false},
                      {"trimmed", false},
                      {"spriteSourceSize", rectangle(0, 0, layout.w, layout.h)},
                      {"sourceSize", size(layout.w, layout.h)},
                      {"duration", durations[k]}});
  return {{"frames", frames},
          {"meta",
           {{"app", "cutout"}, {"image", image}, {"size", size(layout.stripw(), layout.striph())}, {"scale", "1"}}}};
}
