// Documents for the sprite file tests: a sample that reaches the corners of
// the format, streams in memory, and comparisons field by field and pixel
// by pixel (through getr, getg and getb).
#pragma once

#include <allegro.h>

#include <cstdint>
#include <vector>

#include "sprite/sprite_document.h"

using Bytes = std::vector<uint8_t>;

// Several objects: names of 0 and 255 bytes, pictures of odd sizes with the
// mask colour in them, one object without a picture, a path of 1023 bytes,
// x and y at -32768 and 32767, every attribute varied over the 256 frames;
// frames renamed and renamed to their own number, one name of 255 bytes;
// the export rectangle at the ends of its range.
SpriteDocument SampleDocument();

// A figure with joints: a body turning and stretching over the frames, and
// mirrored in some; an arm with its pivot at the shoulder hanging on it at
// own values with fractions; a hand hanging on the arm; and a plain object
// beside them, drawn between the arm and the hand.
SpriteDocument JointedDocument();

// An object with creation values: visible, unflipped, at 100 % at (0, 0).
Tile& AddPlainObject(SpriteDocument& document, const std::string& name);
// Gives the object a w x h picture of distinct colours.
void GivePicture(Tile& t, int w, int h);

Bytes StreamOf(const SpriteDocument& document);
// Null when read, else the reader's reason.
const char* ReadStream(const Bytes& stream, SpriteDocument& document);

void ExpectSamePixels(BITMAP* expected, BITMAP* actual);
// Everything a sprite file holds: fields, pictures, pivots, parents, own
// values to the last bit, and the chunks kept unread.
void ExpectSameDocument(const SpriteDocument& expected, const SpriteDocument& actual);
