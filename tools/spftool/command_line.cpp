/*
 * Turns option text into checked values and carries out the reading, editing and writing that
 * commands share. Problems leave as exceptions: usageerror and the option callbacks throw CLI11
 * errors, while readdocument and writepicture turn a non-empty problem text into a Failure.
 * editinorder replays option values against a document in memory and saves nothing, so the caller
 * writes the result afterwards. samefile asks the file system first and compares resolved names
 * only when one of the files cannot be found.
 */
#include "tools/spftool/command_line.h"

#include <allegro.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "sprite/frame_strip.h"
#include "sprite/mask_color.h"
#include "sprite/safe_write.h"
#include "sprite/sprite_file.h"

void usageerror(const std::string& problem) { throw CLI::ValidationError(problem); }

int Rgb::color() const { return none ? maskcolor() : makecol(r, g, b); }

void addbackgroundoption(CLI::App& command, Rgb& background, const char* nonemeans) {
  std::string help = "Background colour, red, green and blue from 0 to 255 (default 0,0,0)";
  if (nonemeans) help += std::string("; none ") + nonemeans;
  // The callback runs during parsing and holds a reference to `background` and the bare pointer
  // `nonemeans`, so both must live until then.
  command
      .add_option_function<std::string>(
          "--bg",
          [&background, nonemeans](const std::string& value) {
            if (nonemeans && value == "none") {
              background = {0, 0, 0, true};
              return;
            }
            int rgb[3], used = 0;
            char rest = 0;
            // The %c is there to catch trailing text: "10,20,30" converts three values,
            // "10,20,30x" four and "10,20" two, and only three is accepted. The range test comes
            // after it, so it never reads a number that was not filled in.
            const bool three = std::sscanf(value.c_str(), "%d,%d,%d%n%c", &rgb[0], &rgb[1], &rgb[2], &used, &rest) == 3;
            if (!three || std::any_of(rgb, rgb + 3, [](int c) { return c < 0 || c > 255; }))
              throw CLI::ValidationError("--bg", value + ": give three numbers from 0 to 255, as R,G,B" +
                                                      std::string(nonemeans ? ", or none" : ""));
            background = {rgb[0], rgb[1], rgb[2]};
          },
          help)
      ->type_name(nonemeans ? "R,G,B|none" : "R,G,B");
}

CLI::Option* addframeoption(CLI::App& command, const std::string& name, int& frame, const std::string& description) {
  return command.add_option(name, frame, description)->check(CLI::Range(0, kFrames - 1));
}

bool isstillformat(const std::string& format) {
  return format == "bmp" || format == "png" || format == "tga" || format == "pcx";
}

void requirestillformat(const std::string& path) {
  if (!isstillformat(extensionof(path))) usageerror(path + ": the name must end in .bmp, .png, .tga or .pcx");
}

// parse_order names an option once for each time it was given, and `taken` counts how many of its
// values are used. For --add A --remove B --add C, the second --add finds its count at 1 and takes
// C. This holds only while each occurrence carries exactly one value.
void editinorder(const CLI::App& command, SpriteDocument& document, const std::map<std::string, DocumentEdit>& edits) {
  // Each option's values in the order given, and the options in the order
  // they came.
  std::map<const CLI::Option*, size_t> taken;
  for (const CLI::Option* option : command.parse_order()) {
    const auto edit = edits.find(option->get_name());
    if (edit != edits.end()) edit->second(document, option->results()[taken[option]++]);
  }
}

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as many as the kernel follows

// Where a name leads: the links at its end followed, the folders on its
// way resolved where they exist, and the rest made plain.
fs::path placeof(const std::string& name) {
  std::error_code error;
  fs::path path = fs::absolute(name, error);
  // symlink_status looks at the link itself, so a link whose target does not exist yet is still
  // followed. The cap ends a ring of links.
  for (int links = 0; links < kMaxLinks && fs::is_symlink(fs::symlink_status(path, error)); ++links) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    // A relative target counts from the folder that holds the link, not from the current one.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  const fs::path plain = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : plain;
}

}  // namespace

bool samefile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  // Device and inode together identify a file, which is what makes two hard links equal although
  // their paths differ.
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return placeof(a) == placeof(b);
}

SpriteDocument readdocument(const std::string& path) {
  SpriteDocument document;
  ExtensionReading reading;
  const std::string problem = loadspritefile(path.c_str(), document, &reading);
  if (!problem.empty()) throw Failure(path, problem);
  if (!reading.note.empty()) std::cerr << "spftool: " << path << ": " << reading.note << '\n';
  return document;
}

// The transparent branch writes PNG whatever the extension is, so the caller must have made sure
// that the name ends in .png.
void writepicture(const std::string& path, const MAS::Bitmap& picture, bool transparent) {
  const std::string problem =
      transparent ? writesafely(path.c_str(),
                                [&](const char* temporary) {
                                  return writepicturefile(temporary, picture.bmp(), MAS::PictureFormat::PNG, true);
                                })
                  : writestrip(path.c_str(), picture);
  if (!problem.empty()) throw Failure(path, problem);
}
