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

#include <map>
#include <stdexcept>
#include <string>

#include "kit/pictures/bitmap.h"
#include "kit/pictures/picture_file.h"
#include "sprite/file_writers.h"
#include "sprite/path_names.h"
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
  bool none = false;  // no background: transparent where no object is drawn
  // At the current colour depth; without a background, the mask colour,
  // which drawing leaves out.
  int color() const;
};

// --bg R,G,B: three numbers 0..255; or, where `nonemeans` describes it,
// --bg none.
void addbackgroundoption(CLI::App& command, Rgb& background, const char* nonemeans = nullptr);
// A frame number, 0..255.
CLI::Option* addframeoption(CLI::App& command, const std::string& name, int& frame, const std::string& description);

// The picture formats a name's extension can choose, lower case and
// without the dot.
bool isstillformat(const std::string& format);
// A usage error unless the output's extension names a still picture format.
void requirestillformat(const std::string& path);
// Whether two names lead to one file: one file that exists, whatever names
// it (a link, a hard link, another spelling of its path), or one place for
// a file not made yet once links are followed and the path is made plain.
bool samefile(const std::string& a, const std::string& b);

// A change to the document that one value of an option asks for; a usage
// error when it cannot be made.
using DocumentEdit = void (*)(SpriteDocument& document, const std::string& value);
// Makes the edits that the options named in `edits` ask for, in the order
// their values came on the command line.
void editinorder(const CLI::App& command, SpriteDocument& document, const std::map<std::string, DocumentEdit>& edits);

// The whole sprite file, or a Failure saying why it cannot be read. When
// its joints had to be fitted to its fields, a line on stderr says so.
SpriteDocument readdocument(const std::string& path);

// Writes the picture in the format its name's extension says, whole or not
// at all; a Failure when it cannot.
void writepicture(const std::string& path, const MAS::Bitmap& picture, bool transparent = false);
