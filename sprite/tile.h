// One object of the animation: a picture (the Bitmap base) and its values
// in each of the 256 frames.
#pragma once

#include <cstdint>
#include <string>

#include "kit/pictures/bitmap.h"

constexpr int kFrames = 256;
constexpr int kPathSize = 1024;  // path bytes, terminator included

class Tile : public MAS::Bitmap {
 public:
  int16_t x[kFrames];         // centre of the placed picture, frame coordinates
  int16_t y[kFrames];
  uint8_t angle[kFrames];     // 256ths of a turn
  uint8_t stretch[kFrames];   // percent, 1..200 from the scroller
  char path[kPathSize];       // picture file, NUL-terminated; "" when none
  bool hasbitmap;             // objects without a picture are never drawn
  uint8_t visible[kFrames];   // drawn in that frame when non-zero
  uint8_t flip[kFrames];      // drawn upside down before rotation

  // Replaces the picture by the file named by path. "" once read, else why
  // the file cannot be read, in the reader's words; the picture is then
  // kept as it was.
  std::string loadBitmap();
  // Replaces the file named by path with the picture, in the format its
  // extension names, whole or not at all; nothing without a picture.
  // "" once written (or with nothing to write), else what went wrong.
  std::string saveBitmap();
};

// What a new object holds: no picture, no path, and at (0, 0), unturned at
// 100 %, visible and unflipped in every frame.
void setcreationvalues(Tile& t);
