/*
 * Builds the scene text first, then encodes each object's picture, and queues every file as a
 * deferred write instead of writing it at once. Only when all contents are in memory is the
 * textures' folder made and the queue handed to writetogether, so a bad name or a failed encoding
 * returns before the disk is touched.
 */
#include "sprite/godot_export.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "kit/pictures/picture_file.h"
#include "sprite/file_writers.h"
#include "sprite/godot_scene.h"
#include "sprite/path_names.h"

namespace {

// The import settings Godot 3 reads beside a texture and completes itself.
constexpr const char* kGodot3Import =
    "[remap]\n\nimporter=\"texture\"\ntype=\"StreamTexture\"\n\n[params]\n\nflags/filter=false\nflags/mipmaps=false\n";

}  // namespace

WriteFailure exportgodot(const SpriteDocument& document, const std::string& out, const std::vector<Clip>& clips,
                         int version, double fps) {
  const std::string stem = stemof(out);
  // The directory part of out is kept, so a stem "hero" in "art/" gives "art/hero_files"; the
  // scene itself gets the bare "hero_files", being relative to its own place.
  const std::string folder = out.substr(0, out.size() - filenameof(out).size()) + stem + "_files";
  GodotSceneOptions options;
  options.version = version;
  options.fps = fps;
  options.rootname = stem;
  options.folder = stem + "_files";
  options.clips = clips;
  std::string problem;
  const std::string scene = godotscene(document, options, problem);
  if (!problem.empty()) return {out, problem};

  const std::vector<std::string> textures = godottexturenames(document);
  std::vector<FileToWrite> writes;
  for (std::size_t i = 0; i < textures.size(); ++i) {
    if (textures[i].empty()) continue;
    const std::string png = MAS::EncodePng(document.tiles[i]->bmp());
    if (png.empty()) return {out, "there is not enough memory for the picture of \"" + document.names[i] + "\""};
    const std::string texture = folder + "/" + textures[i];
    // The lambda copies png, which is gone by the time the writes run.
    writes.push_back({texture, [png](const char* temporary) { return writetextfile(temporary, png); }});
    // Godot 3 filters a texture unless its import settings say not to;
    // Godot 4 is told by the node.
    if (version == 3)
      writes.push_back({texture + ".import", [](const char* temporary) { return writetextfile(temporary, kGodot3Import); }});
  }
  writes.push_back({out, [scene](const char* temporary) { return writetextfile(temporary, scene); }});
  // One entry means the scene alone, which needs no folder. An existing folder is used again.
  if (writes.size() > 1 && mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
    return {folder, std::string("the folder cannot be made: ") + std::strerror(errno)};
  return writetogether(writes);
}
