#include "tools/spftool/command_line.h"

#include <allegro.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "sprite/frame_strip.h"
#include "sprite/sprite_file.h"

void usageerror(const std::string& problem) { throw CLI::ValidationError(problem); }

int Rgb::color() const { return makecol(r, g, b); }

void addbackgroundoption(CLI::App& command, Rgb& background) {
  command
      .add_option_function<std::vector<int>>(
          "--bg", [&background](const std::vector<int>& rgb) { background = {rgb[0], rgb[1], rgb[2]}; },
          "Background colour, red, green and blue from 0 to 255 (default 0,0,0)")
      ->type_name("R,G,B")
      ->delimiter(',')
      ->expected(3)
      ->check(CLI::Range(0, 255));
}

CLI::Option* addframeoption(CLI::App& command, const std::string& name, int& frame, const std::string& description) {
  return command.add_option(name, frame, description)->check(CLI::Range(0, kFrames - 1));
}

bool isstillformat(const std::string& format) {
  return format == "bmp" || format == "png" || format == "tga" || format == "pcx";
}

std::string filenameof(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string extensionof(const std::string& path) {
  const std::string name = filenameof(path);
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return "";
  std::string extension = name.substr(dot + 1);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

void requirestillformat(const std::string& path) {
  if (!isstillformat(extensionof(path))) usageerror(path + ": the name must end in .bmp, .png, .tga or .pcx");
}

namespace {

namespace fs = std::filesystem;

constexpr int kMaxLinks = 40;  // as many as the kernel follows

// Where a name leads: the links at its end followed, the folders on its
// way resolved where they exist, and the rest made plain.
fs::path placeof(const std::string& name) {
  std::error_code error;
  fs::path path = fs::absolute(name, error);
  for (int links = 0; links < kMaxLinks && fs::is_symlink(fs::symlink_status(path, error)); ++links) {
    const fs::path target = fs::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  const fs::path plain = fs::weakly_canonical(path, error);
  return error ? path.lexically_normal() : plain;
}

}  // namespace

bool samefile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return placeof(a) == placeof(b);
}

SpriteDocument readdocument(const std::string& path) {
  SpriteDocument document;
  const std::string problem = loadspritefile(path.c_str(), document);
  if (!problem.empty()) throw Failure(path, problem);
  return document;
}

void writepicture(const std::string& path, const MAS::Bitmap& picture) {
  const std::string problem = writestrip(path.c_str(), picture);
  if (!problem.empty()) throw Failure(path, problem);
}
