// The frame strip: the frames of an export range, each cut to the export
// rectangle and composed as the canvas composes it (without crosshair,
// onion skin or rectangle), side by side from left to right in one picture.
// Plain data in, a picture out: File > "Export as bmp" and command-line
// programs share it.
#pragma once

#include <string>

#include "document/document.h"
#include "kit/bitmap.h"

// Why the range cannot be exported, in words for a message, or "": frames
// in the wrong order or outside 0..255, a rectangle without width or height
// or too far out, a strip beyond 64 M pixels.
std::string stripproblem(const ExportRange& range);

// Composes the strip of `count` objects over the background colour: frame
// f at columns (f - start) x width on. The range must have no problem.
// False when there is no memory for the strip.
bool composestrip(MAS::Bitmap& strip, const Tile* const* objects, int count, const ExportRange& range,
                  int background);

// Writes a picture by its name's extension (PNG, TGA, PCX; BMP for any
// other name), replacing an earlier file only once the new one is whole.
// "" on success, else what went wrong.
std::string writestrip(const char* path, const MAS::Bitmap& strip);
