// The sprite file: one whole document in an Allegro packed file, so that
// the byte stream below is LZSS-compressed behind Allegro's packed-file
// header. It is packed by our own compressor, in a form Allegro's "rp"
// reading reads as its own, and unpacked by our own code as it is read,
// each picture made as its rows come (sprite/packed_file.h), never through
// Allegro's own file reading: a load needs little memory beyond the
// pictures'. All integers are little-endian; there is no signature or
// version of our own.
//
//   object count (4)  x1 (4)  y1 (4)  x2 (4)  y2 (4)
//   256 frame names:  length (1), then that many bytes; 0 = the default name
//   per object:       name length (1), name
//                     path length (2), path
//                     256 frame records: x (2) y (2) angle stretch visible flip (1 each)
//                     has picture (1); when non-zero, a pixel dump:
//                       width (4) height (4), then rows from the bottom one
//                       up, each pixel red, green, blue
//   the extension, when the document has joints or clips (sprite/file_extension.h)
//
// The reader trusts nothing in the file: counts, lengths and sizes are
// checked before anything is allocated for them or copied, a picture's
// against the most the rest of the file can unpack to, and a file that
// ends early or goes on after its last object with anything but a sound
// extension is refused whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "sprite/file_extension.h"
#include "sprite/file_progress.h"
#include "sprite/sprite_document.h"

struct BITMAP;
struct PACKFILE;

// Writes the pixel dump of a picture; false when the file refused data.
bool add_bmp(PACKFILE* f, BITMAP* picture);

// The stream itself. The writer writes it to an open packed file, with
// names of more than 255 bytes cut to at most 255 where a UTF-8 character
// ends; it returns false when the file refused data. The reader reads it
// from `size` bytes in memory and returns null, or why it refused them;
// `document` is only complete when it returns null. Every reader takes how
// to read the extension and gives back its note (null: read it, no note);
// a file refused with its joints that reads without them failed on its
// joints alone, and the user may choose to load it so.
bool writespritefile(PACKFILE* f, const SpriteDocument& document);
const char* readspritestream(const uint8_t* stream, std::size_t size, SpriteDocument& document,
                             ExtensionReading* reading = nullptr);
// A whole sprite file's bytes, as they lie on disk, into a document: null,
// or why they were refused.
const char* readspritefile(const uint8_t* file, std::size_t size, SpriteDocument& document,
                           ExtensionReading* reading = nullptr);

// Whole files by name. Saving replaces the file only once the new one is
// completely on disk. Loading reads only a regular file, and never waits
// for one that does not end. Both return "" on success, or what went
// wrong, in words for a message to the user. Either may run on a thread of
// its own, with a document no other thread changes meanwhile, while
// `progress`, when given, shows another how far it has got and lets it
// cancel.
std::string savespritefile(const char* path, const SpriteDocument& document, FileProgress* progress = nullptr);
std::string loadspritefile(const char* path, SpriteDocument& document, ExtensionReading* reading = nullptr,
                           FileProgress* progress = nullptr);
// Writes the whole file at `path` as it is, with no temporary file in
// between: the writer savespritefile gives writesafely (sprite/safe_write.h),
// for a caller that writes a sprite file together with other files. False
// when the file refused data.
bool writespritefileat(const char* path, const SpriteDocument& document, FileProgress* progress = nullptr);
