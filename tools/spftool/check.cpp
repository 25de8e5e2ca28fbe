// spftool check: whether a sprite file reads cleanly.
#include <string>

#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"

namespace {

std::string file;

}  // namespace

CLI::App* addcheck(CLI::App& program) {
  CLI::App* command = program.add_subcommand(
      "check", "Reads the sprite file whole, its joints included: exit status 0 when it reads cleanly, else 1 and the "
               "reason on stderr. Joints fitted anew to poses a program that knows no joints changed are reported "
               "on stderr, with status 0.");
  command->add_option("FILE", file, "Sprite file")->required();
  return command;
}

// The loaded document is dropped at once. readdocument throws a Failure when loading fails and
// prints any note about the joints itself, so simply returning from here is what counts as
// success.
void runcheck() { readdocument(file); }
