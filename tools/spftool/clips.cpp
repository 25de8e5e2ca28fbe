// spftool clips: the document's clips listed, added and removed from the
// command line, in the order given; a clip that cannot be added or removed
// changes nothing.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "sprite/sprite_file.h"
#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"

namespace {

std::string file;
// Each list keeps only the order within its own option; the order between the two comes from the
// parser, through editinorder.
std::vector<std::string> adds, removes;
// Kept from addclips because runclips needs this subcommand's own parse order.
CLI::App* command = nullptr;

// A frame number written out in full: digits only.
bool readframe(const std::string& text, int& frame) {
  // Three digits at most keep atoi far from overflow, yet let 256 to 999 through: this checks the
  // form, not the range. Leading zeros pass, so "007" is 7.
  if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  frame = std::atoi(text.c_str());
  return true;
}

// --add NAME=FIRST-LAST; a name may hold "=", the frames cannot.
void addfrom(SpriteDocument& d, const std::string& value) {
  // Both searches run from the end. "a=b=3-10" has its last "=" at 3 and its dash at 5, giving the
  // name "a=b" and the frames 3 and 10; in "walk-left=5" the dash comes before the "=", so it is
  // refused.
  const size_t equals = value.rfind('=');
  const size_t dash = value.rfind('-');
  Clip clip;
  if (equals == std::string::npos || dash == std::string::npos || dash < equals ||
      !readframe(value.substr(equals + 1, dash - equals - 1), clip.first) ||
      !readframe(value.substr(dash + 1), clip.last))
    usageerror("--add " + value + ": expected NAME=FIRST-LAST, FIRST and LAST frames from 0 to 255");
  clip.name = value.substr(0, equals);
  const std::string problem = clipproblem(d.clips, clip);
  if (!problem.empty()) usageerror("--add " + value + ": " + problem);
  d.clips.push_back(clip);
}

// The name is looked up in the list as the earlier edits left it, so a clip added earlier on the
// same command line can be removed again.
void removefrom(SpriteDocument& d, const std::string& name) {
  const int at = clipnamed(d.clips, name);
  if (at < 0) usageerror("--remove " + name + ": no clip is named \"" + name + "\"");
  d.clips.erase(d.clips.begin() + at);
}

}  // namespace

CLI::App* addclips(CLI::App& program) {
  command = program.add_subcommand(
      "clips", "Lists the clips, each a name and a range of frames; with --add and --remove, changes them in the "
               "order given and rewrites the file. A duplicate name, a frame outside 0 to 255, a first frame after "
               "the last or a clip that is not there changes nothing.");
  command->add_option("FILE", file, "Sprite file")->required();
  command->add_option("--add", adds, "Adds a clip of the frames FIRST to LAST")
      ->type_name("NAME=FIRST-LAST")
      ->allow_extra_args(false);
  // One value for each flag: a vector option would otherwise go on taking the words after it, FILE
  // among them, and editinorder counts on one value an occurrence.
  command->add_option("--remove", removes, "Removes the clip of that name")->type_name("NAME")->allow_extra_args(false);
  return command;
}

void runclips() {
  SpriteDocument document = readdocument(file);
  if (adds.empty() && removes.empty()) {
    for (const Clip& clip : document.clips)
      std::cout << clip.name << ' ' << clip.first << '-' << clip.last << '\n';
    return;
  }
  // The edits touch only the document in memory. A usage error in any of them leaves before the
  // save below, which is why the file stays as it was.
  editinorder(*command, document, {{"--add", addfrom}, {"--remove", removefrom}});
  const std::string problem = savespritefile(file.c_str(), document);
  if (!problem.empty()) throw Failure(file, problem);
}
