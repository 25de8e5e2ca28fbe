/*
 * Turns a packed sheet and its description into one JSON value. The keys are made once from the
 * sections, then the number of pages picks the layout, and both layouts share the same builders
 * for frames and page details. Frames, keys and durations are matched by index alone, so the
 * sections must cover the sheet's frames in order and there must be a duration for each frame.
 */
#include "sprite/atlas_data.h"

namespace {

using json = nlohmann::ordered_json;

// The JSON library makes an object of a braced list whose items are all pairs led by a string.
json size(int w, int h) { return {{"w", w}, {"h", h}}; }

json rectangle(int x, int y, int w, int h) { return {{"x", x}, {"y", y}, {"w", w}, {"h", h}}; }

json framedata(const PackedSheet& sheet, const SheetFrame& f, int duration, const AtlasDescription& d) {
  return {{"frame", rectangle(f.x, f.y, f.w, f.h)},
          {"rotated", false},
          {"trimmed", f.trimmed},
          {"spriteSourceSize", rectangle(f.left, f.top, f.w, f.h)},
          {"sourceSize", size(sheet.framew, sheet.frameh)},
          {"duration", duration},
          {"pivot", {{"x", d.pivotx}, {"y", d.pivoty}}}};
}

// A frame of an array, its key first as "filename".
json namedframe(const PackedSheet& sheet, std::size_t i, const std::string& key, const AtlasDescription& d) {
  json entry = {{"filename", key}};
  // Ordered JSON keeps the order of insertion, so these members follow "filename".
  entry.update(framedata(sheet, sheet.frames[i], d.durations[i], d));
  return entry;
}

json frametags(const AtlasDescription& d) {
  json tags = json::array();
  if (!d.tagged) return tags;
  // "to" is inclusive: a first of 4 and a count of 3 give 4 to 6.
  for (const AtlasSection& s : d.sections)
    tags.push_back({{"name", s.name}, {"from", s.first}, {"to", s.first + s.count - 1}, {"direction", "forward"}});
  return tags;
}

// The key of each of the sheet's frames.
std::vector<std::string> framekeys(const AtlasDescription& d) {
  std::vector<std::string> keys;
  for (const AtlasSection& s : d.sections) {
    // Places follow the running order of the sections, not their `first`.
    for (int n = 0; n < s.count; ++n) keys.push_back(s.name + " " + std::to_string(n));
  }
  return keys;
}

json pagemeta(const PackedSheet& sheet, const AtlasDescription& d, int page) {
  return {{"image", d.pagefiles[page]},
          {"format", "RGBA8888"},
          {"size", size(sheet.pages[page]->w(), sheet.pages[page]->h())},
          {"scale", "1"}};
}

}  // namespace

json atlasdata(const PackedSheet& sheet, const AtlasDescription& d) {
  const std::vector<std::string> keys = framekeys(d);
  json app = {{"app", "cutout"}};
  if (sheet.pages.size() == 1) {
    json frames = d.array ? json::array() : json::object();
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
      if (d.array) {
        frames.push_back(namedframe(sheet, i, keys[i], d));
      } else {
        // Keys must differ here: a repeated one replaces the earlier frame's entry.
        frames[keys[i]] = framedata(sheet, sheet.frames[i], d.durations[i], d);
      }
    }
    json meta = app;
    meta.update(pagemeta(sheet, d, 0));
    meta["frameTags"] = frametags(d);
    return {{"frames", frames}, {"meta", meta}};
  }
  json textures = json::array();
  for (std::size_t page = 0; page < sheet.pages.size(); ++page) {
    json texture = pagemeta(sheet, d, int(page));
    json frames = json::array();
    for (std::size_t i = 0; i < sheet.frames.size(); ++i) {
      // i stays the index in the whole sheet, which keys and durations need.
      if (sheet.frames[i].page != int(page)) continue;
      frames.push_back(namedframe(sheet, i, keys[i], d));
    }
    texture["frames"] = frames;
    textures.push_back(texture);
  }
  json meta = app;
  meta["frameTags"] = frametags(d);
  return {{"textures", textures}, {"meta", meta}};
}
