/*
 * Turns a document into a DragonBones skeleton, atlas and texture and writes the three as one set.
 * All the contents are built in memory first, so a failure to build or encode them throws before
 * any file is touched.
 */
#include "tools/spftool/dragonbones_export.h"

#include "kit/pictures/picture_file.h"
#include "sprite/dragonbones_data.h"
#include "sprite/safe_write.h"
#include "tools/spftool/command_line.h"
#include "tools/spftool/document_json.h"

// The order is relied on below: skeleton, atlas, texture. "walk.dbjson" loses its extension and
// the dot, 7 characters, and gives "walk_ske.json", "walk_tex.json" and "walk_tex.png"; a name
// without an extension is used whole.
std::vector<std::string> dragonbonesfiles(const std::string& out) {
  const std::string extension = extensionof(out);
  const std::string stem = extension.empty() ? out : out.substr(0, out.size() - extension.size() - 1);
  return {stem + "_ske.json", stem + "_tex.json", stem + "_tex.png"};
}

void exportdragonbones(const SpriteDocument& document, const std::string& name, const std::string& out,
                       const std::vector<Clip>& animations, double fps) {
  const std::vector<std::string> files = dragonbonesfiles(out);
  DragonBonesData data;
  // The texture is passed by its file name alone, without its folder.
  const std::string problem = dragonbonesdata(document, name, filenameof(files[2]), animations, fps, data);
  if (!problem.empty()) throw Failure(out, problem);
  const std::string skeleton = jsontext(data.skeleton) + '\n', atlas = jsontext(data.atlas) + '\n';
  const std::string png = MAS::EncodePng(data.texture.bmp());
  if (png.empty()) throw Failure(files[2], "there is not enough memory to encode the texture");
  const WriteFailure failure = writetogether({
      {files[0], [&](const char* temporary) { return writetextfile(temporary, skeleton); }},
      {files[1], [&](const char* temporary) { return writetextfile(temporary, atlas); }},
      {files[2], [&](const char* temporary) { return writetextfile(temporary, png); }},
  });
  if (!failure.reason.empty()) throw Failure(failure.target, failure.reason);
}
