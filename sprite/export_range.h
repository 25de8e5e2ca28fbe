// What an export writes: a run of frames, each cut to a rectangle given by
// two corners in frame coordinates.
#pragma once

struct ExportRange {
  int x1, y1, x2, y2;  // corners of the export rectangle, frame coordinates, in any order
  int start, finish;   // first and last frame exported
};
