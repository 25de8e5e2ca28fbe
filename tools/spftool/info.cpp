// spftool info: what a sprite file holds, as lines to read or as JSON.
#include <iostream>
#include <string>

#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"
#include "tools/spftool/document_json.h"

namespace {

// Reads one sprite file and prints it to standard output in one of two forms. addinfo binds both
// variables to the command line, parsing fills them, and runinfo then picks the short summary or
// the full JSON. Both forms work from the same document, which stays unchanged.
std::string file;
bool json = false;

void printsummary(const SpriteDocument& d) {
  std::cout << "rectangle " << d.x1 << "," << d.y1 << " to " << d.x2 << "," << d.y2 << '\n';
  // A file whose frames all keep their default names prints no frame lines.
  for (int f = 0; f < kFrames; ++f)
    if (d.framenames[f] != defaultframename(f)) std::cout << "frame " << f << " \"" << d.framenames[f] << "\"\n";
  // names and tiles run in parallel: index i is the same object in both.
  for (size_t i = 0; i < d.tiles.size(); ++i) {
    const Tile& t = *d.tiles[i];
    std::cout << "object \"" << d.names[i] << "\" path \"" << t.path << "\" picture ";
    // The size is asked for only when the flag is set and the tile itself tests true; if either
    // fails, the line ends in none.
    if (t.hasbitmap && t)
      std::cout << t.w() << " x " << t.h() << '\n';
    else
      std::cout << "none\n";
  }
  for (const Clip& clip : d.clips)
    std::cout << "clip \"" << clip.name << "\" frames " << clip.first << " to " << clip.last << '\n';
}

}  // namespace

CLI::App* addinfo(CLI::App& program) {
  CLI::App* command = program.add_subcommand(
      "info", "Shows the export rectangle, the frames renamed from their numbers, each object's name, path and "
              "picture size, and each clip's name and frames; with --json, everything the file holds.");
  command->add_option("FILE", file, "Sprite file")->required();
  command->add_flag("--json", json,
                    "Everything as JSON: rect, all 256 frame names, and each object with name, path, picture "
                    "(width and height, or null), pivot, parent (a name, or null), its values in all 256 frames, "
                    "and its own and world poses in every frame; and clips, each with name, first and last frame. Bytes of names and paths that are not UTF-8 are "
                    "written as U+FFFD.");
  return command;
}

// Reading finishes before printing starts, so a failed read leaves standard output empty.
void runinfo() {
  const SpriteDocument document = readdocument(file);
  if (json)
    std::cout << jsontext(documentjson(document)) << '\n';
  else
    printsummary(document);
}
