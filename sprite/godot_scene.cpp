/*
 * Turns a document into the text of a scene. Names are checked first, then made unique and joined
 * into node paths, which both the animation tracks and the node entries rely on to mean the same
 * objects. The body is gathered in one string: textures, animations, for Godot 4 a library of
 * them, then the nodes with parents ahead of children. The header goes in front once the number of
 * resources is known. Numbers and vectors pass through a few small formatters, which hold most of
 * the differences between the two versions' syntax.
 */
#include "sprite/godot_scene.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "kit/pictures/utf8.h"
#include "sprite/rigging.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool isutf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 0;
    // The decoder answers malformed bytes with the replacement character, but a name may truly
    // contain that character; only when its own three bytes are not in the text is the name
    // refused.
    if (MAS::DecodeUtf8(text, at, &length) == MAS::kReplacementCharacter && text.substr(at, 3) != "\xEF\xBF\xBD")
      return false;
    at += length;
  }
  return true;
}

// `name` with each character in `forbidden` (and every control character)
// made "_", then made unique among `taken` by a number after it.
std::string uniquename(std::string name, const char* forbidden, std::set<std::string>& taken) {
  for (char& c : name) {
    // Working byte by byte is harmless to UTF-8: the bytes of a longer character are all 128 or
    // more, and the forbidden ones are ASCII.
    if (static_cast<unsigned char>(c) < 32 || std::string_view(forbidden).find(c) != std::string_view::npos) c = '_';
  }
  if (name.empty()) name = "object";
  std::string unique = name;
  // Counting starts at 2 and skips numbers already in use: "arm", "arm", "arm" become "arm",
  // "arm_2", "arm_3".
  for (int n = 2; taken.count(unique); ++n) unique = name + "_" + std::to_string(n);
  taken.insert(unique);
  return unique;
}

// A string in the scene's quotes.
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // The backslash needs escaping as well, or it would swallow the character after it, even the
    // closing quote.
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + '"';
}

std::string number(double v) {
  if (v == 0) v = 0;  // no "-0"
  char text[32];
  // Ten significant digits, so a twelfth of a second reads 0.08333333333.
  std::snprintf(text, sizeof text, "%.10g", v);
  return text;
}

std::string vector2(double x, double y, int version) {
  return version == 3 ? "Vector2( " + number(x) + ", " + number(y) + " )" : "Vector2(" + number(x) + ", " + number(y) + ")";
}

// A full turn is 256 steps: an angle of 64 gives 1.570796327, a quarter turn.
std::string rotation(const Pose& p) { return number(p.angle * 2 * kPi / 256); }

std::string scale(const Pose& p, int version) {
  // A mirrored pose changes the sign of y alone: stretch 200 with flip gives 2 and -2.
  const double s = p.stretch / 100;
  return vector2(s, p.flip ? -s : s, version);
}

// How each object's node is known: its name among its siblings' and its
// path from the root.
struct Nodes {
  std::vector<std::string> names;
  std::vector<std::string> paths;   // "body/arm"
  std::vector<std::string> parents;  // "." for the root's children, else the parent's path
};

Nodes nodes(const SpriteDocument& d) {
  Nodes n;
  const int count = static_cast<int>(d.tiles.size());
  // Godot keeps these characters for paths and its own names.
  std::set<std::string> taken = {"AnimationPlayer"};
  // Names are unique over the whole document, not just among siblings, so nesting cannot make two
  // clash. An object called "AnimationPlayer" becomes "AnimationPlayer_2", leaving the plain name
  // to the player node.
  for (int i = 0; i < count; ++i) n.names.push_back(uniquename(d.names[i], ".:@/\"%", taken));
  n.paths.resize(count);
  n.parents.resize(count);
  for (int i = 0; i < count; ++i) {
    std::string path = n.names[i];
    // Climbs from the object to its topmost ancestor, putting each name in front: "hand",
    // "arm/hand", "body/arm/hand". The climb ends only at kNoParent, so the parents must not form
    // a ring.
    for (int p = parentof(d, i); p != kNoParent; p = parentof(d, p)) path = n.names[p] + "/" + path;
    n.paths[i] = path;
    const int parent = parentof(d, i);
    n.parents[i] = parent == kNoParent ? "." : n.paths[parent];
  }
  return n;
}

// The objects in an order in which every parent comes before its children,
// as the scene's nodes must.
std::vector<int> treeorder(const SpriteDocument& d) {
  std::vector<int> order;
  std::vector<bool> placed(d.tiles.size(), false);
  // Passes over the list until everything is placed. If 0 hangs on 2 and 1 on 0, the first pass
  // places only 2 and the second 0 and then 1. A ring of parents would keep this going forever.
  while (order.size() < d.tiles.size()) {
    for (int i = 0; i < static_cast<int>(d.tiles.size()); ++i) {
      const int parent = parentof(d, i);
      if (!placed[i] && (parent == kNoParent || placed[parent])) {
        placed[i] = true;
        order.push_back(i);
      }
    }
  }
  return order;
}

struct Track {
  std::string path;                 // node path and property
  std::vector<std::string> values;  // one a frame
};

// The clips' names as Godot takes animation names, unique; Godot 3 names
// them in property names, which hold no spaces.
std::vector<std::string> animationnames(const std::vector<Clip>& clips, int version) {
  std::set<std::string> taken;
  std::vector<std::string> names;
  for (const Clip& clip : clips) names.push_back(uniquename(clip.name, version == 3 ? "/:,[\"= " : "/:,[\"=", taken));
  return names;
}

// Writes one clip as an animation resource with four tracks per object and a key in every frame.
// The clip's frames must be valid indices of the tiles' visible array, and fps must not be 0.
std::string animation(const SpriteDocument& d, const Nodes& n, const Clip& clip, const std::string& name,
                      const GodotSceneOptions& o, int id) {
  // Both ends of the clip belong to it: first 10 and last 15 make 6 frames.
  const int frames = clip.last - clip.first + 1;
  std::vector<Track> tracks;
  for (std::size_t i = 0; i < d.tiles.size(); ++i) {
    const int object = static_cast<int>(i);
    Track position{n.paths[i] + ":position", {}}, turn{n.paths[i] + ":rotation", {}},
        stretch{n.paths[i] + ":scale", {}}, visible{n.paths[i] + ":visible", {}};
    for (int f = clip.first; f <= clip.last; ++f) {
      const Pose p = ownpose(d, object, f);
      position.values.push_back(vector2(p.x, p.y, o.version));
      turn.values.push_back(rotation(p));
      stretch.values.push_back(scale(p, o.version));
      visible.values.push_back(d.tiles[i]->visible[f] ? "true" : "false");
    }
    tracks.insert(tracks.end(), {position, turn, stretch, visible});
  }
  std::string times, transitions;
  for (int k = 0; k < frames; ++k) {
    // Times count from the clip's start, not the document's. Six frames at 12 a second have keys
    // from 0 to 0.4166666667, while the length below is 0.5, so the last frame shows as long as
    // the others.
    times += (k ? ", " : "") + number(k / o.fps);
    transitions += k ? ", 1" : "1";
  }
  const bool three = o.version == 3;
  const std::string floats = three ? "PoolRealArray( " + times + " )" : "PackedFloat32Array(" + times + ")";
  const std::string ones = three ? "PoolRealArray( " + transitions + " )" : "PackedFloat32Array(" + transitions + ")";

  std::string out = three ? "[sub_resource type=\"Animation\" id=" + std::to_string(id) + "]\n"
                          : "[sub_resource type=\"Animation\" id=\"Animation_" + std::to_string(id) + "\"]\n";
  out += "resource_name = " + quoted(name) + "\n";
  out += "length = " + number(frames / o.fps) + "\n";
  out += three ? "loop = true\n" : "loop_mode = 1\n";
  out += "step = " + number(1 / o.fps) + "\n";
  for (std::size_t t = 0; t < tracks.size(); ++t) {
    // Tracks are numbered through all objects without gaps: object 2 has tracks 8 to 11.
    const std::string key = "tracks/" + std::to_string(t) + "/";
    out += key + "type = \"value\"\n";
    out += key + "path = NodePath(" + quoted(tracks[t].path) + ")\n";
    out += key + "interp = 1\n" + key + "loop_wrap = true\n" + key + "imported = false\n" + key + "enabled = true\n";
    std::string values;
    for (std::size_t k = 0; k < tracks[t].values.size(); ++k) values += (k ? ", " : "") + tracks[t].values[k];
    // Update mode 1 is discrete: a value holds until the next key instead of blending into it. The
    // times, transitions and values must have equally many entries, one a frame.
    out += key + "keys = {\n\"times\": " + floats + ",\n\"transitions\": " + ones +
           ",\n\"update\": 1,\n\"values\": [ " + values + " ]\n}\n";
  }
  return out + "\n";
}

}  // namespace

// The result has an entry for every tile, so indices match the document's. The scene and the
// export each call this and must get the same names, or the scene would point at files that are
// not there.
std::vector<std::string> godottexturenames(const SpriteDocument& document) {
  std::vector<std::string> files;
  std::set<std::string> taken;
  for (std::size_t i = 0; i < document.tiles.size(); ++i) {
    const Tile& t = *document.tiles[i];
    files.push_back(t.hasbitmap && t ? uniquename(document.names[i], "/\\:*?\"<>|", taken) + ".png" : "");
  }
  return files;
}

std::string godotscene(const SpriteDocument& d, const GodotSceneOptions& o, std::string& problem) {
  for (const std::string& name : d.names) {
    if (!isutf8(name)) {
      problem = "an object's name is not UTF-8 text, which a Godot scene must be";
      return "";
    }
  }
  for (const Clip& clip : o.clips) {
    if (!isutf8(clip.name)) {
      problem = "a clip's name is not UTF-8 text, which a Godot scene must be";
      return "";
    }
  }
  const bool three = o.version == 3;
  const Nodes n = nodes(d);
  const std::vector<std::string> textures = godottexturenames(d);
  const int count = static_cast<int>(d.tiles.size());

  // Resources: a texture a picture, then an animation a clip.
  std::vector<int> textureid(count, 0);
  // Serves as both the count and the last id given. Ids start at 1, which leaves 0 in textureid to
  // mean no picture.
  int resources = 0;
  std::string out;
  for (int i = 0; i < count; ++i) {
    if (textures[i].empty()) continue;
    textureid[i] = ++resources;
    const std::string path = quoted(o.folder + "/" + textures[i]);
    out += three ? "[ext_resource path=" + path + " type=\"Texture\" id=" + std::to_string(resources) + "]\n"
                 : "[ext_resource type=\"Texture2D\" path=" + path + " id=\"" + std::to_string(resources) + "\"]\n";
  }
  if (resources) out += "\n";
  const std::vector<std::string> animations = animationnames(o.clips, o.version);
  for (std::size_t c = 0; c < o.clips.size(); ++c)
    out += animation(d, n, o.clips[c], animations[c], o, static_cast<int>(c) + 1);
  // Godot 4 keeps animations in a library.
  const int library = three || o.clips.empty() ? 0 : 1;
  if (library) {
    out += "[sub_resource type=\"AnimationLibrary\" id=\"AnimationLibrary_1\"]\n_data = {\n";
    for (std::size_t c = 0; c < o.clips.size(); ++c)
      out += (c ? ",\n" : "") + quoted(animations[c]) + ": SubResource(\"Animation_" + std::to_string(c + 1) + "\")";
    out += "\n}\n\n";
  }
  // The final 1 stands for the scene itself: 3 pictures and 2 clips make 7 for Godot 4, with its
  // library, and 6 for Godot 3.
  const int steps = resources + static_cast<int>(o.clips.size()) + library + 1;
  out = "[gd_scene load_steps=" + std::to_string(steps) + " format=" + (three ? "2" : "3") + "]\n\n" + out;

  // The nodes start as the first animation's first frame shows them.
  const int first = o.clips.empty() ? 0 : o.clips[0].first;
  out += "[node name=" + quoted(o.rootname) + " type=\"Node2D\"]\n\n";
  for (int i : treeorder(d)) {
    const Pose p = ownpose(d, i, first);
    const PicturePoint pivot = pivotof(d, i);
    out += "[node name=" + quoted(n.names[i]) + " type=" + (three ? "\"Sprite\"" : "\"Sprite2D\"") +
           " parent=" + quoted(n.parents[i]) + "]\n";
    // Nodes are visible by default, so only hidden ones need the line.
    if (!d.tiles[i]->visible[first]) out += "visible = false\n";
    // Nearest filtering. Godot 3 has no such node property and takes this from the texture's
    // import settings.
    if (!three) out += "texture_filter = 1\n";
    out += "z_index = " + std::to_string(i) + "\nz_as_relative = false\n";
    out += "position = " + vector2(p.x, p.y, o.version) + "\n";
    out += "rotation = " + rotation(p) + "\n";
    out += "scale = " + scale(p, o.version) + "\n";
    // An object without a picture still gets its node, since tracks name it and other objects may
    // hang on it.
    if (textureid[i]) {
      out += three ? "texture = ExtResource( " + std::to_string(textureid[i]) + " )\n"
                   : "texture = ExtResource(\"" + std::to_string(textureid[i]) + "\")\n";
    }
    out += "centered = false\n";
    // Uncentered, the picture's top-left corner lies at the node's origin; a pivot at 8, 20 needs
    // the offset -8, -20 to bring it there.
    out += "offset = " + vector2(-pivot.x, -pivot.y, o.version) + "\n\n";
  }
  if (!o.clips.empty()) {
    // As a child of the root, the player resolves track paths from the root by default, which is
    // where the node paths begin.
    out += "[node name=\"AnimationPlayer\" type=\"AnimationPlayer\" parent=\".\"]\n";
    out += "autoplay = " + quoted(animations[0]) + "\n";
    if (three) {
      for (std::size_t c = 0; c < o.clips.size(); ++c)
        out += "anims/" + animations[c] + " = SubResource( " + std::to_string(c + 1) + " )\n";
    } else {
      out += "libraries = {\n\"\": SubResource(\"AnimationLibrary_1\")\n}\n";
    }
  }
  return out;
}
