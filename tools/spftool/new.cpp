// spftool new: a sprite file made from pictures, one object for each.
#include <string>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "sprite/sprite_file.h"
#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"

namespace {

// Builds a document in memory, one addpicture call for each path, and saves it once at the end.
// addnew binds the variables that runnew reads after parsing. A picture that fails throws out of
// the loop, so nothing is saved.
std::string out;
std::vector<std::string> pictures;

void addpicture(SpriteDocument& document, const std::string& path) {
  // The length must stay below kPathSize, which leaves a byte for the closing zero: 1023 bytes
  // pass, 1024 do not.
  if (path.size() >= kPathSize) throw Failure(path, "its path is longer than the 1023 bytes an object holds");
  Tile& t = document.addobject(stemof(path));
  setcreationvalues(t);
  // copy adds no closing zero, so the byte after the path must already be zero when ReadPicture
  // takes t.path.
  path.copy(t.path, path.size());
  const MAS::PictureRead picture = MAS::ReadPicture(t.path);
  if (!picture.bitmap) throw Failure(path, picture.failure);
  t.Adopt(picture.bitmap);
  t.hasbitmap = true;
}

}  // namespace

CLI::App* addnew(CLI::App& program) {
  CLI::App* command = program.add_subcommand(
      "new", "Writes a new sprite file with one object for each picture (BMP, TGA, PNG or PCX), in the order given: "
             "named after the picture's file without its extension, its path set as given, the picture embedded, "
             "at (0, 0), unturned, visible and at stretch 100 in every frame.");
  command->add_option("OUT", out, "Sprite file to write")->required();
  command->add_option("PICTURE", pictures, "Pictures, one object each")->required()->expected(1, kMaxObjects);
  return command;
}

void runnew() {
  SpriteDocument document;
  for (const std::string& path : pictures) addpicture(document, path);
  const std::string problem = savespritefile(out.c_str(), document);
  if (!problem.empty()) throw Failure(out, problem);
}
