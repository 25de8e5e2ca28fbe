// The document the export tests walk through, and the strip the editor's
// export makes of it.
#pragma once

#include "kit/pictures/bitmap.h"
#include "sprite/export_range.h"
#include "sprite/sprite_document.h"

// Objects moving, turning, stretching and flipping across a rectangle of
// (-20, -30) to (20, 30), one hidden in some frames.
SpriteDocument WalkDocument();

// What the editor's export writes for the document, range and background.
void EditorStrip(MAS::Bitmap& strip, const SpriteDocument& d, const ExportRange& range, int columns, int r, int g,
                 int b);
