// The path of the file a document came from, as a chunk of the sprite file's
// extension (sprite/file_extension.h). The recovery file carries it, so that
// the document and the name it is restored under are one file, put in place
// by one rename: a kill can never leave one new beside the other old. A
// saved file never holds it: a restore takes it out before the document
// becomes the open one.
//
//   "ORIG"  the path's bytes, no NUL among them; no chunk for an untitled
//           document.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sprite/sprite_document.h"

// Puts the chunk of `origin` in `chunks`, in place of any origin chunk they
// hold; none for "" (untitled).
void addoriginchunk(std::vector<KeptChunk>& chunks, const std::string& origin);
// Takes every origin chunk out of `chunks`; the path of the first, or ""
// (untitled) when it cannot be a path: as long as PATH_MAX or longer, or
// with a NUL inside. None when there is no such chunk, as in a file an
// older editor wrote.
std::optional<std::string> takeoriginchunk(std::vector<KeptChunk>& chunks);
