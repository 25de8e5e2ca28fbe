// What the commands of spftool share: how they fail, the options several of
// them take, reading the sprite file and writing pictures.
//
// A command fails in one of two ways. A usage error (an unknown option, a
// number out of range, a malformed list) is thrown as a CLI11 error and
// ends the program with status 2; a bad or damaged input or a failed write
// is thrown as a Failure and ends it with status 1. Either way one line on
// stderr says what went wrong.
#pragma once

#include <CLI/CLI.hpp>

#include <stdexcept>
#include <string>

#include "kit/pictures/bitmap.h"
#include "sprite/sprite_document.h"

// A bad or damaged input, or an output that could not be written: what it
// is and what is wrong with it.
class Failure : public std::runtime_error {
 public:
  Failure(const std::string& file, const std::string& problem) : std::runtime_error(file + ": " + problem) {}
};

// A usage error found after the options were parsed.
[[noreturn]] void usageerror(const std::string& problem);

struct Rgb {
  int r = 0, g = 0, b = 0;
  int color() const;  // at the current colour depth
};

// --bg R,G,B: three numbers 0..255.
void addbackgroundoption(CLI::App& command, Rgb& background);
// A frame number, 0..255.
CLI::Option* addframeoption(CLI::App& command, const std::string& name, int& frame, const std::string& description);

// The picture formats a name's extension can choose, lower case and
// without the dot.
bool isstillformat(const std::string& format);
// The path's last part: the file's name without its folder.
std::string filenameof(const std::string& path);
// The extension of the file name, lower case, without the dot; "" for none.
std::string extensionof(const std::string& path);
// A usage error unless the output's extension names a still picture format.
void requirestillformat(const std::string& path);
// Whether two names lead to one file: one file that exists, whatever names
// it (a link, a hard link, another spelling of its path), or one place for
// a file not made yet once links are followed and the path is made plain.
bool samefile(const std::string& a, const std::string& b);

// The whole sprite file, or a Failure saying why it cannot be read.
SpriteDocument readdocument(const std::string& path);

// Writes the picture in the format its name's extension says, whole or not
// at all; a Failure when it cannot.
void writepicture(const std::string& path, const MAS::Bitmap& picture);
