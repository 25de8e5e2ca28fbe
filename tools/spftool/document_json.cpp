/*
 * Builds the JSON tree for a document by walking its objects, and for each object all its frames,
 * then its clips. objectjson gathers three parallel arrays, the stored fields and the own and
 * world poses, so index f means the same frame in each. Everything is copied into the returned
 * value and the document is only read.
 */
#include "tools/spftool/document_json.h"

#include "sprite/rigging.h"

namespace {

nlohmann::ordered_json framejson(const Tile& t, int f) {
  // The comparisons with 0 make visible and flip come out as true or false rather than as numbers.
  return {{"x", t.x[f]},
          {"y", t.y[f]},
          {"angle", t.angle[f]},
          {"stretch", t.stretch[f]},
          {"visible", t.visible[f] != 0},
          {"flip", t.flip[f] != 0}};
}

nlohmann::ordered_json posejson(const Pose& pose) {
  return {{"x", pose.x}, {"y", pose.y}, {"angle", pose.angle}, {"stretch", pose.stretch}, {"flip", pose.flip}};
}

nlohmann::ordered_json objectjson(const SpriteDocument& d, int object) {
  const Tile& t = *d.tiles[object];
  nlohmann::ordered_json frames = nlohmann::ordered_json::array();
  nlohmann::ordered_json own = nlohmann::ordered_json::array(), world = nlohmann::ordered_json::array();
  for (int f = 0; f < kFrames; ++f) {
    frames.push_back(framejson(t, f));
    own.push_back(posejson(ownpose(d, object, f)));
    world.push_back(posejson(worldpose(d, object, f)));
  }
  // Starts as JSON null and stays so unless the object has a picture to measure.
  nlohmann::ordered_json picture = nullptr;
  if (t.hasbitmap && t) picture = {{"width", t.w()}, {"height", t.h()}};
  const PicturePoint pivot = pivotof(d, object);
  // The parent is an index into the document; the name is written instead, and kNoParent must be
  // caught before it is used to look one up.
  const int parent = parentof(d, object);
  return {{"name", d.names[object]},
          {"path", std::string(t.path)},
          {"picture", picture},
          {"pivot", {{"x", pivot.x}, {"y", pivot.y}}},
          {"parent", parent == kNoParent ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(d.names[parent])},
          {"frames", frames},
          {"own", own},
          {"world", world}};
}

}  // namespace

nlohmann::ordered_json documentjson(const SpriteDocument& document) {
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  for (size_t i = 0; i < document.tiles.size(); ++i) objects.push_back(objectjson(document, static_cast<int>(i)));
  nlohmann::ordered_json clips = nlohmann::ordered_json::array();
  // Each inner pair starts with a string, so the braces make an object and not a nested array.
  for (const Clip& clip : document.clips)
    clips.push_back({{"name", clip.name}, {"first", clip.first}, {"last", clip.last}});
  return {{"rect", {{"x1", document.x1}, {"y1", document.y1}, {"x2", document.x2}, {"y2", document.y2}}},
          {"frames", document.framenames},
          {"objects", objects},
          {"clips", clips}};
}
