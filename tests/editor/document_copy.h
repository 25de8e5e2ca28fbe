// The whole document as the user sees it, copied out of the editor: every
// object's name, path, picture and values in every frame, the frame names,
// the export range, the paint layer and the pink mask. Two copies are equal
// when undo has put back everything.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "kit/pictures/bitmap.h"

// The pixels of a bitmap as r, g, b triples; empty for none.
std::vector<int> PixelsOf(const MAS::Bitmap& b);

struct ObjectCopy {
  std::string name, path;
  bool hasbitmap;
  int w, h;
  std::vector<int> pixels;
  std::vector<int> values;  // every frame's x, y, angle, stretch, visible and flip
  bool operator==(const ObjectCopy& o) const {
    return name == o.name && path == o.path && hasbitmap == o.hasbitmap && w == o.w && h == o.h &&
           pixels == o.pixels && values == o.values;
  }
};

struct DocumentCopy {
  std::vector<ObjectCopy> objects;
  std::vector<std::string> framenames;
  std::vector<int> range;
  std::vector<int> layer;
  std::vector<unsigned char> mask;
  bool operator==(const DocumentCopy& o) const {
    return objects == o.objects && framenames == o.framenames && range == o.range && layer == o.layer &&
           mask == o.mask;
  }

  // The names as the lists show them, the rest as the document holds it.
  static DocumentCopy Take();
  // A layer with nothing painted and a mask with nothing marked are no
  // paint, whatever their size: forgets them.
  void ForgetEmptyPaint();
};

std::ostream& operator<<(std::ostream& out, const DocumentCopy& d);
