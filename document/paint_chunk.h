// Paint not yet merged, as a chunk of the sprite file's extension
// (sprite/file_extension.h). A saved file holds merged pictures alone; the
// recovery file carries this chunk too, so that paint on the paint layer
// and marks on the pink mask outlive a crash.
//
//   "PANT"  object (2, the one painted on), width (4), height (4), then a
//           zlib stream of the layer's pixels, row by row, 3 bytes each
//           (red, green, blue; the mask colour where nothing is painted),
//           followed by the mask's cells, 1 byte each, when the mask is of
//           the layer's size.
#pragma once

#include <optional>
#include <vector>

#include "document/document_state.h"
#include "sprite/sprite_document.h"

// The paint layer and the pink mask as read from a chunk.
struct UnmergedPaint {
  int object = 0;  // where the painted object stands in the list
  int w = 0, h = 0;
  std::vector<uint8_t> pixels;  // w x h red, green, blue
  std::vector<uint8_t> mask;    // w x h cells, or none
};

// Appends the chunk of a state's paint layer and pink mask to `chunks`,
// with `object`, the object selected then, as the one painted on. It reads
// nothing but `paint`, which never changes: it may run on a thread of its
// own.
void addpaintchunk(std::vector<KeptChunk>& chunks, int object, const PaintState& paint);
// Takes every paint chunk out of `chunks`; the paint of the first, unless it
// cannot be read.
std::optional<UnmergedPaint> takepaintchunk(std::vector<KeptChunk>& chunks);
// Puts the paint on the paint layer and the mask, which fit its size.
void putpaint(const UnmergedPaint& paint);
