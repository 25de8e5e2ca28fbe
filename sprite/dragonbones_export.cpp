/*
 * Makes everything in memory before any file is written: the names, both JSON texts, then the PNG
 * bytes, so a failure on the way returns before writetogether is reached.
 */
#include "sprite/dragonbones_export.h"

#include "kit/pictures/picture_file.h"
#include "sprite/dragonbones_data.h"
#include "sprite/file_writers.h"
#include "sprite/json_text.h"
#include "sprite/path_names.h"

std::vector<std::string> dragonbonesfiles(const std::string& out) {
  const std::string extension = extensionof(out);
  // The extra 1 takes the dot: "out/hero.dbjson" leaves "out/hero", hence "out/hero_ske.json".
  const std::string stem = extension.empty() ? out : out.substr(0, out.size() - extension.size() - 1);
  return {stem + "_ske.json", stem + "_tex.json", stem + "_tex.png"};
}

WriteFailure exportdragonbones(const SpriteDocument& document, const std::string& name, const std::string& out,
                               const std::vector<Clip>& animations, double fps) {
  const std::vector<std::string> files = dragonbonesfiles(out);
  DragonBonesData data;
  // The atlas names its picture without a folder, since the files lie beside one another.
  const std::string problem = dragonbonesdata(document, name, filenameof(files[2]), animations, fps, data);
  if (!problem.empty()) return {out, problem};
  const std::string skeleton = jsontext(data.skeleton) + '\n', atlas = jsontext(data.atlas) + '\n';
  const std::string png = MAS::EncodePng(data.texture.bmp());
  if (png.empty()) return {files[2], "there is not enough memory to encode the texture"};
  // The writers hold the texts by reference, so these must live until the call returns.
  return writetogether({
      {files[0], [&](const char* temporary) { return writetextfile(temporary, skeleton); }},
      {files[1], [&](const char* temporary) { return writetextfile(temporary, atlas); }},
      {files[2], [&](const char* temporary) { return writetextfile(temporary, png); }},
  });
}
