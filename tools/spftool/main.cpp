// spftool: the sprite file from the command line, for builds and scripts.
// It reads and writes sprite files and composes frames with the editor's
// own code, on Allegro's null system driver: it needs no display.
#include <allegro.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kBadInput = 1;

const Command kCommands[] = {
    {addinfo, runinfo},         {addexport, runexport}, {addframe, runframe},
    {addpictures, runpictures}, {addnew, runnew},       {addcheck, runcheck},
    {addrig, runrig}, {addclips, runclips},
};

// Every error is one line, whatever the library's message holds.
void reporterror(const std::string& message) {
  std::string line = message;
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::cerr << "spftool: " << line << '\n';
}

// Memory bitmaps in 32-bit colour and the picture files are all the
// commands need of Allegro; no display, keyboard, mouse or timer.
bool startallegro() {
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) return false;
  set_color_depth(32);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App program("Reads sprite files and exports their frames, without the editor and without a display.",
                   "spftool");
  program.set_version_flag("--version", "spftool " CUTOUT_VERSION);
  program.require_subcommand(1);
  std::vector<CLI::App*> commands;
  for (const Command& c : kCommands) commands.push_back(c.add(program));

  try {
    program.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return program.exit(e);
    // A missing command is reported before what was not understood, which
    // is what the user needs to see.
    std::string message = e.what();
    const std::vector<std::string> unknown = program.remaining();
    if (!unknown.empty()) message += " (not understood: " + CLI::detail::join(unknown, " ") + ")";
    reporterror(message);
    return kUsageError;
  }

  if (!startallegro()) {
    reporterror(std::string("Allegro cannot start: ") + allegro_error);
    return kBadInput;
  }
  try {
    for (size_t i = 0; i < commands.size(); ++i)
      if (commands[i]->parsed()) kCommands[i].run();
  } catch (const CLI::ValidationError& e) {
    reporterror(e.what());
    return kUsageError;
  } catch (const Failure& e) {
    reporterror(e.what());
    return kBadInput;
  } catch (const std::bad_alloc&) {
    reporterror("there is not enough memory");
    return kBadInput;
  }
  return 0;
}
