#include "tools/spftool/document_json.h"

namespace {

nlohmann::ordered_json framejson(const Tile& t, int f) {
  return {{"x", t.x[f]},
          {"y", t.y[f]},
          {"angle", t.angle[f]},
          {"stretch", t.stretch[f]},
          {"visible", t.visible[f] != 0},
          {"flip", t.flip[f] != 0}};
}

nlohmann::ordered_json objectjson(const std::string& name, const Tile& t) {
  nlohmann::ordered_json frames = nlohmann::ordered_json::array();
  for (int f = 0; f < kFrames; ++f) frames.push_back(framejson(t, f));
  nlohmann::ordered_json picture = nullptr;
  if (t.hasbitmap && t) picture = {{"width", t.w()}, {"height", t.h()}};
  return {{"name", name}, {"path", std::string(t.path)}, {"picture", picture}, {"frames", frames}};
}

}  // namespace

nlohmann::ordered_json documentjson(const SpriteDocument& document) {
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  for (size_t i = 0; i < document.tiles.size(); ++i) objects.push_back(objectjson(document.names[i], *document.tiles[i]));
  return {{"rect", {{"x1", document.x1}, {"y1", document.y1}, {"x2", document.x2}, {"y2", document.y2}}},
          {"frames", document.framenames},
          {"objects", objects}};
}

std::string jsontext(const nlohmann::ordered_json& value) {
  return value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
