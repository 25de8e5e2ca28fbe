// The sprite file: one whole document in an Allegro packed file, written in
// mode "wp" and read in mode "rp", so that the byte stream below is
// LZSS-compressed behind Allegro's packed-file header. All integers are
// little-endian; there is no signature or version of our own.
//
//   object count (4)  x1 (4)  y1 (4)  x2 (4)  y2 (4)
//   256 frame names:  length (1), then that many bytes; 0 = the default name
//   per object:       name length (1), name
//                     path length (2), path
//                     256 frame records: x (2) y (2) angle stretch visible flip (1 each)
//                     has picture (1); when non-zero, a pixel dump:
//                       width (4) height (4), then rows from the bottom one
//                       up, each pixel red, green, blue
//
// The reader trusts nothing in the file: counts, lengths and sizes are
// checked before anything is allocated or copied, and a file that ends
// early or goes on after its last object is refused whole.
#pragma once

#include <string>

#include "kit/pictures/picture_file.h"
#include "sprite/sprite_document.h"

struct BITMAP;
struct PACKFILE;

// Writes the pixel dump of a picture; false when the file refused data.
bool add_bmp(PACKFILE* f, BITMAP* picture);
// Reads a pixel dump into a new memory bitmap of the current colour depth,
// owned by the caller; refused (with a reason) when its size is not
// allowed or the data ends inside it.
MAS::DecodedPicture get_bmp(PACKFILE* f);

// The stream itself, to or from an open packed file. The writer stores names
// of more than 255 bytes cut to 255; it returns false when the file refused
// data. The reader returns null, or why it refused the stream; `document`
// is only complete when it returns null.
bool writespritefile(PACKFILE* f, const SpriteDocument& document);
const char* readspritefile(PACKFILE* f, SpriteDocument& document);

// Whole files by name. Saving replaces the file only once the new one is
// completely on disk. Both return "" on success, or what went wrong, in
// words for a message to the user.
std::string savespritefile(const char* path, const SpriteDocument& document);
std::string loadspritefile(const char* path, SpriteDocument& document);
