// A packed sprite sheet: frames of the same size, each cut to the pixels
// that differ from the background (trimmed), frames that come out identical
// stored once, laid out on as few pages as packing finds, with a margin of
// repeated edge pixels (extruded) and space between them (padding). Each
// frame keeps where its pixels stood in the untrimmed frame, so an engine
// that draws it there shows exactly the untrimmed frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/rect_packing.h"

struct SheetOptions {
  bool trim = false;
  int padding = 1;   // empty pixels between two frames' rectangles
  int extrude = 0;   // edge pixels repeated around each frame's rectangle
  PackLimits limits; // the pages' largest side, powers of two
  int background = 0;  // what trimming cuts away, at the current colour depth
};

// Where one frame went.
struct SheetFrame {
  int page = 0;
  int x = 0, y = 0, w = 0, h = 0;  // its pixels on the page, extrusion left out
  int left = 0, top = 0;           // where they stood in the untrimmed frame
  bool trimmed = false;            // the rectangle is smaller than the frame
  int sameas = -1;  // the first earlier frame with identical pixels, whose rectangle this one shares
};

struct PackedSheet {
  int framew = 0, frameh = 0;  // every untrimmed frame
  std::vector<SheetFrame> frames;
  std::vector<std::unique_ptr<MAS::Bitmap>> pages;  // filled with the background where no frame stands
};

// Packs the frames (memory bitmaps, all of one size). "" or, when it cannot
// be packed (a frame larger than a page, no memory for a page), why not.
std::string packsheet(const std::vector<BITMAP*>& frames, const SheetOptions& options, PackedSheet& sheet);
