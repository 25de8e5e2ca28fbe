// spftool pictures: every object's embedded picture as a file of its own,
// named after the object.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <set>
#include <string>

#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"

namespace {

std::string file, folder, format = "bmp";

// Room for a number and the extension within a file name's 255 bytes.
constexpr size_t kMaxStemBytes = 200;

// The object's name as a file name: no slashes, control characters or
// leading dot, not empty, and cut short on a character boundary.
std::string safestem(const std::string& name) {
  std::string stem;
  for (unsigned char c : name) stem += c == '/' || c < 0x20 || c == 0x7F ? '_' : static_cast<char>(c);
  if (stem.empty()) stem = "object";
  if (stem[0] == '.') stem[0] = '_';
  if (stem.size() > kMaxStemBytes) {
    size_t end = kMaxStemBytes;
    while (end > 0 && (static_cast<unsigned char>(stem[end]) & 0xC0) == 0x80) --end;
    stem.resize(end);
  }
  return stem;
}

// The first of stem.ext, stem-2.ext, stem-3.ext... not taken yet.
std::string uniquename(const std::string& stem, std::set<std::string>& taken) {
  std::string name = stem + "." + format;
  for (int n = 2; taken.count(name) > 0; ++n) name = stem + "-" + std::to_string(n) + "." + format;
  taken.insert(name);
  return name;
}

void makefolder() {
  if (mkdir(folder.c_str(), 0777) == 0 || errno == EEXIST) return;
  throw Failure(folder, std::string("it cannot be made: ") + std::strerror(errno));
}

}  // namespace

CLI::App* addpictures(CLI::App& program) {
  CLI::App* command = program.add_subcommand(
      "pictures", "Writes each object's picture into DIR (made if missing), named after the object: characters "
                  "that cannot stand in a file name become _, and a name that repeats gets -2, -3 and so on. "
                  "Objects without a picture are left out. Prints the names written.");
  command->add_option("FILE", file, "Sprite file")->required();
  command->add_option("DIR", folder, "Folder to write into")->required();
  command->add_option("--format", format, "Picture format (default bmp)")->check(CLI::IsMember({"bmp", "png", "tga", "pcx"}));
  return command;
}

void runpictures() {
  const SpriteDocument document = readdocument(file);
  makefolder();
  std::set<std::string> taken;
  for (size_t i = 0; i < document.tiles.size(); ++i) {
    const Tile& t = *document.tiles[i];
    if (!t.hasbitmap || !t) continue;
    const std::string name = uniquename(safestem(document.names[i]), taken);
    writepicture(folder + "/" + name, t);
    std::cout << name << '\n';
  }
}
