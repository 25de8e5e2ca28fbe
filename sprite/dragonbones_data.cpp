/*
 * Turns a document into the two JSON trees and the texture picture of a DragonBones export, all in
 * memory. dragonbonesdata checks the texts first, then settles one list of unique names that
 * bones, slots, displays and subtextures share, for these refer to one another by name. The
 * texture is packed next, since that can fail, and the skeleton and its animations are built last.
 * An object's index finds its tile and its unique name alike.
 */
#include "sprite/dragonbones_data.h"

#include <allegro.h>

#include <cmath>
#include <set>

#include "sprite/mask_color.h"
#include "sprite/placement.h"
#include "sprite/rect_packing.h"
#include "sprite/rigging.h"

namespace {

using json = nlohmann::ordered_json;

// Runtimes find bones, slots and textures by name, so each must be unique:
// a name already taken gets " (2)", " (3)", ... after it.
std::vector<std::string> uniquenames(const SpriteDocument& d, std::set<std::string>& taken) {
  std::vector<std::string> names;
  for (const std::string& name : d.names) {
    std::string unique = name;
    // insert reports false while the name is taken, so the loop tries the next number, and the
    // name that ends it is already recorded. Two objects called "arm" become "arm" and "arm (2)";
    // one called "root" becomes "root (2)", as the caller has put the root bone's name in the set.
    for (int n = 2; !taken.insert(unique).second; ++n) unique = name + " (" + std::to_string(n) + ")";
    names.push_back(unique);
  }
  return names;
}

// Whether the bytes are UTF-8 text, as JSON strings must be.
bool isutf8(const std::string& text) {
  try {
    // The constructor accepts any bytes; it is dump that throws a type_error on those that are not
    // UTF-8, so the text has to be written out to be tested.
    json(text).dump();
    return true;
  } catch (const json::type_error&) {
    return false;
  }
}

bool haspicture(const Tile& t) { return t.hasbitmap && t; }

// 256 steps a turn, clockwise on the screen, as degrees within -180..180.
double degrees(double angle) { return std::remainder(angle * 360.0 / 256.0, 360.0); }

json bonetimeline(const SpriteDocument& d, int object, const std::string& name, const Clip& clip) {
  json translate = json::array(), rotate = json::array(), scale = json::array();
  for (int f = clip.first; f <= clip.last; ++f) {
    const Pose own = ownpose(d, object, f);
    const double s = own.stretch / 100.0;
    translate.push_back({{"duration", 1}, {"x", own.x}, {"y", own.y}});
    // An angle of 64 gives 90 degrees, and 192 gives 270, which the remainder brings to -90.
    rotate.push_back({{"duration", 1}, {"rotate", degrees(own.angle)}});
    // A stretch of 150 gives 1.5 on both axes, or 1.5 and -1.5 when flipped.
    scale.push_back({{"duration", 1}, {"x", s}, {"y", own.flip ? -s : s}});
  }
  return {{"name", name}, {"translateFrame", translate}, {"rotateFrame", rotate}, {"scaleFrame", scale}};
}

// A slot has at most one display, so its index is 0, and -1 shows none.
int displayindex(const Tile& t, int frame) { return isdrawn(t, frame) ? 0 : -1; }

json slottimeline(const Tile& t, const std::string& name, const Clip& clip) {
  json frames = json::array();
  for (int f = clip.first; f <= clip.last; ++f) frames.push_back({{"duration", 1}, {"value", displayindex(t, f)}});
  return {{"name", name}, {"displayFrame", frames}};
}

json animation(const SpriteDocument& d, const std::vector<std::string>& names, const Clip& clip) {
  json bones = json::array(), slots = json::array();
  for (std::size_t i = 0; i < d.tiles.size(); ++i) {
    bones.push_back(bonetimeline(d, int(i), names[i], clip));
    slots.push_back(slottimeline(*d.tiles[i], names[i], clip));
  }
  // Both ends count: frames 4 to 9 last 6, as many as the keys in each timeline.
  return {{"name", clip.name},
          {"playTimes", 0},
          {"duration", clip.last - clip.first + 1},
          {"bone", bones},
          {"slot", slots}};
}

// Packs the pictures, each with a border of a pixel, onto one texture.
std::string packtexture(const SpriteDocument& d, const std::vector<std::string>& names, const std::string& name,
                        const std::string& texturefile, DragonBonesData& data) {
  std::vector<int> pictured;
  std::vector<PackSize> sizes;
  for (std::size_t i = 0; i < d.tiles.size(); ++i) {
    const Tile& t = *d.tiles[i];
    if (!haspicture(t)) continue;
    // Objects without a picture are skipped, so pictured[k] keeps the object that sizes[k], and
    // later places[k], belong to.
    pictured.push_back(int(i));
    sizes.push_back({t.w() + 2, t.h() + 2});
  }
  PackedPages packed;
  const std::string problem = packrectangles(sizes, PackLimits{}, packed);
  if (!problem.empty()) return problem;
  if (packed.pages.size() > 1) return "the pictures do not fit on one texture of 4096 x 4096 pixels";
  // With no picture at all there is no page; a texture of one pixel still gives the atlas an image
  // to name.
  const PackSize page = packed.pages.empty() ? PackSize{1, 1} : packed.pages[0];
  data.texture.Create(std::max(page.w, 1), std::max(page.h, 1));
  if (!data.texture)
    return "there is not enough memory for a texture of " + std::to_string(page.w) + " x " +
           std::to_string(page.h) + " pixels";
  clear_to_color(data.texture.bmp(), maskcolor());

  json subtextures = json::array();
  for (std::size_t k = 0; k < pictured.size(); ++k) {
    const Tile& t = *d.tiles[pictured[k]];
    // The place is the bordered rectangle's corner, so the picture starts one pixel in: a place at
    // 10, 20 puts it at 11, 21, and the mask colour cleared before stays around it.
    const int x = packed.places[k].x + 1, y = packed.places[k].y + 1;
    blit(t.bmp(), data.texture.bmp(), 0, 0, x, y, t.w(), t.h());
    subtextures.push_back({{"name", names[pictured[k]]}, {"x", x}, {"y", y}, {"width", t.w()}, {"height", t.h()}});
  }
  data.atlas = {{"name", name},
                {"imagePath", texturefile},
                {"width", data.texture.w()},
                {"height", data.texture.h()},
                {"SubTexture", subtextures}};
  return "";
}

}  // namespace

std::string dragonbonesdata(const SpriteDocument& document, const std::string& name, const std::string& texturefile,
                            const std::vector<Clip>& animations, double fps, DragonBonesData& data) {
  const SpriteDocument& d = document;
  for (std::size_t i = 0; i < d.names.size(); ++i)
    if (!isutf8(d.names[i]))
      return "object " + std::to_string(i + 1) + "'s name is not UTF-8 text, which DragonBones names must be";
  for (const Clip& clip : animations)
    if (!isutf8(clip.name)) return "a clip's name is not UTF-8 text, which DragonBones names must be";
  if (!isutf8(name)) return "the file's name is not UTF-8 text, which the armature's name must be";

  std::set<std::string> taken = {"root"};
  const std::vector<std::string> names = uniquenames(d, taken);
  const std::string problem = packtexture(d, names, name, texturefile, data);
  if (!problem.empty()) return problem;

  json bones = json::array({{{"name", "root"}}});
  json slots = json::array(), skinslots = json::array();
  // The slots start out as the first clip's first frame shows them.
  const int first = animations.empty() ? 0 : animations[0].first;
  for (std::size_t i = 0; i < d.tiles.size(); ++i) {
    const Tile& t = *d.tiles[i];
    const int parent = parentof(d, int(i));
    bones.push_back({{"name", names[i]}, {"parent", parent == kNoParent ? "root" : names[parent]}});
    slots.push_back({{"name", names[i]}, {"parent", names[i]}, {"displayIndex", displayindex(t, first)}});
    // An object without a picture keeps its bone and slot, so others can still hang on it, but
    // gets no display, and the divisions by the picture's size below are not reached.
    if (!haspicture(t)) continue;
    // The pivot, as a fraction of the picture, lands on the bone's origin.
    const PicturePoint pivot = pivotof(d, int(i));
    json display = {{"name", names[i]},
                    {"type", "image"},
                    {"pivot", {{"x", pivot.x / t.w()}, {"y", pivot.y / t.h()}}}};
    skinslots.push_back({{"name", names[i]}, {"display", json::array({display})}});
  }
  json played = json::array();
  for (const Clip& clip : animations) played.push_back(animation(d, names, clip));

  json armature = {{"type", "Armature"}, {"frameRate", fps}, {"name", name}, {"bone", bones}, {"slot", slots},
                   {"skin", json::array({{{"name", ""}, {"slot", skinslots}}})}, {"animation", played}};
  if (!animations.empty()) armature["defaultActions"] = json::array({{{"gotoAndPlay", animations[0].name}}});
  data.skeleton = {{"frameRate", fps},
                   {"name", name},
                   {"version", "5.5"},
                   {"compatibleVersion", "5.5"},
                   {"armature", json::array({armature})}};
  return "";
}
