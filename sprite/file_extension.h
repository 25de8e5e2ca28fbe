// The sprite file's extension: what the format's own fields cannot hold,
// after the last object record, where the format's own readers, which stop
// there, never look. The fields keep the pictures' world poses, so those
// readers draw what the editor shows; the extension adds the joints
// (sprite/joints.h) that make those poses, and the clips (sprite/clip.h).
//
// It lies inside the packed stream like the rest, little-endian:
//
//   magic "SPFX" (4)  version (2), 1  chunk count (4)
//   per chunk:  tag (4 ASCII)  length (4)  data (length bytes)
//               CRC-32 of the tag and the data (4, as zlib computes it)
//
// Chunks of version 1; objects are numbered by their place in the file from
// 0, numbers are 16-bit, real numbers IEEE 754 doubles (8 bytes):
//
//   "PIVT"  per object with a pivot of its own: object, x, y (picture pixels)
//   "PRNT"  per object that hangs on another: object, parent
//   "OWN "  per object whose own values are not its fields (every object
//           with a pivot of its own or a parent, and any other whose own
//           values have fractions): object, then 256 times x, y, angle,
//           stretch (doubles) and flip (1 byte)
//   "CLIP"  per clip, in the document's order: name length (2), name
//           (bytes), first frame (1), last frame (1)
//
// A chunk is written only when it has records, and the extension only when
// it has chunks. Chunks of other tags are kept as they are, in the order
// read, and written back after these. A new kind of data is a new tag; the
// version changes only if this layout itself changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sprite/sprite_document.h"

// The longest extension a reader takes.
constexpr std::size_t kMaxExtensionBytes = std::size_t{64} << 20;

// How the extension is read, and what came of it.
struct ExtensionReading {
  // Read the document as though the extension were not there: the answer
  // to an extension that cannot be read.
  bool withoutjoints = false;
  // Once read: what was mended, in words for a message; "" when nothing.
  std::string note;
};

// The extension's bytes; none when the document needs no extension.
std::vector<uint8_t> extensionbytes(const SpriteDocument& document);

// Reads the `size` bytes that follow the last object record into the
// document, whose objects are read already. Null when they are nothing or
// a sound extension, else why they were refused. Where the fields no
// longer match the joints, the fields win (sprite/rigging.h,
// fitjointstofields) and the note says so.
const char* readextension(const uint8_t* data, std::size_t size, SpriteDocument& document,
                          ExtensionReading& reading);
