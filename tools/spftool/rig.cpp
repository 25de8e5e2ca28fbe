// spftool rig: pivots and parents set from the command line, as the
// editor's object menu sets them: the pictures stay where they are in every
// frame. Pipelines rig many characters that share part names this way.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "sprite/rigging.h"
#include "sprite/sprite_file.h"
#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"

namespace {

std::string file;
std::vector<std::string> pivots, parents, unparents;
CLI::App* rig = nullptr;

// The one object of that name.
int objectnamed(const SpriteDocument& d, const std::string& name) {
  int found = -1;
  for (size_t i = 0; i < d.names.size(); ++i) {
    if (d.names[i] != name) continue;
    if (found >= 0) usageerror("more than one object is named \"" + name + "\"");
    found = static_cast<int>(i);
  }
  if (found < 0) usageerror("no object is named \"" + name + "\"");
  return found;
}

int countnamed(const SpriteDocument& d, const std::string& name) {
  int n = 0;
  for (const std::string& each : d.names) n += each == name;
  return n;
}

// A whole finite number, with nothing around it.
bool readnumber(const std::string& text, double& value) {
  if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(value);
}

// --pivot OBJECT=X,Y; a name may hold "=", the numbers cannot.
void setpivotfrom(SpriteDocument& d, const std::string& value) {
  const size_t equals = value.rfind('=');
  const size_t comma = value.rfind(',');
  PicturePoint pivot;
  if (equals == std::string::npos || comma == std::string::npos || comma < equals ||
      !readnumber(value.substr(equals + 1, comma - equals - 1), pivot.x) ||
      !readnumber(value.substr(comma + 1), pivot.y))
    usageerror("--pivot " + value + ": expected OBJECT=X,Y, X and Y numbers of picture pixels");
  const std::string problem = setpivot(d, objectnamed(d, value.substr(0, equals)), pivot);
  if (!problem.empty()) usageerror("--pivot " + value + ": " + problem);
}

// --parent CHILD=PARENT; names may hold "=", so the "=" that parts two
// names of objects is the one.
void setparentfrom(SpriteDocument& d, const std::string& value) {
  size_t split = std::string::npos;
  for (size_t at = value.find('='); at != std::string::npos; at = value.find('=', at + 1)) {
    if (countnamed(d, value.substr(0, at)) == 0 || countnamed(d, value.substr(at + 1)) == 0) continue;
    if (split != std::string::npos) usageerror("--parent " + value + ": it can be read as more than one pair");
    split = at;
  }
  if (split == std::string::npos) {
    const size_t equals = value.find('=');
    if (equals == std::string::npos) usageerror("--parent " + value + ": expected CHILD=PARENT");
    // Let the name that names nothing say so.
    objectnamed(d, value.substr(0, equals));
    objectnamed(d, value.substr(equals + 1));
  }
  const std::string problem =
      setparent(d, objectnamed(d, value.substr(0, split)), objectnamed(d, value.substr(split + 1)));
  if (!problem.empty()) usageerror("--parent " + value + ": " + problem);
}

void unparentfrom(SpriteDocument& d, const std::string& value) {
  const std::string problem = setparent(d, objectnamed(d, value), kNoParent);
  if (!problem.empty()) usageerror("--unparent " + value + ": " + problem);
}

}  // namespace

CLI::App* addrig(CLI::App& program) {
  rig = program.add_subcommand(
      "rig", "Sets pivots and parents, in the order given, as the editor's object menu does: every picture stays "
             "where it is in every frame. An unknown object, a loop or a malformed value changes nothing.");
  rig->add_option("FILE", file, "Sprite file, rewritten in place")->required();
  rig->add_option("--pivot", pivots, "The object's pivot, in its picture's pixels from the top-left corner")
      ->type_name("OBJECT=X,Y")
      ->allow_extra_args(false);
  rig->add_option("--parent", parents, "Hangs CHILD on PARENT")->type_name("CHILD=PARENT")->allow_extra_args(false);
  rig->add_option("--unparent", unparents, "Lets CHILD hang on nothing")->type_name("CHILD")->allow_extra_args(false);
  return rig;
}

void runrig() {
  SpriteDocument document = readdocument(file);
  editinorder(*rig, document, {{"--pivot", setpivotfrom}, {"--parent", setparentfrom}, {"--unparent", unparentfrom}});
  const std::string problem = savespritefile(file.c_str(), document);
  if (!problem.empty()) throw Failure(file, problem);
}
