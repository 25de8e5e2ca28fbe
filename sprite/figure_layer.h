// The objects of a frame without their background: their pictures, placed,
// on the mask colour, kept so that they can be laid over a backdrop again
// while something else changes, or blended under the next frame as its
// onion skin.
//
// At 32 bits a layer is painted topmost object first, and a pixel an object
// has covered is never drawn again by the objects under it: hundreds of
// overlapping objects then cost little more than the frame's own pixels,
// and an object wholly covered costs nothing but the look. A bit for each
// pixel says whether it is covered, so that covered runs are passed over
// 64 pixels at a time. Each pixel still comes out as Allegro's masked
// stretch of the object's rotation square puts it (sprite/stretch_map.h):
// the layer holds exactly what drawing every object bottom first would
// leave. At other depths it is drawn bottom first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/opaque_pixels.h"
#include "sprite/rotation_map.h"
#include "sprite/stretch_map.h"
#include "sprite/tile.h"

// One object as drawn: its picture placed with its top-left corner at
// (x, y) of the target. Two stamps are equal when they draw the same pixels
// in the same place: the picture is named by its serial, so a picture
// changed in place, loaded anew, or freed and made again at the same
// address never passes for the old one.
struct Stamp {
  uint64_t picture;  // the picture's Serial()
  int angle;
  bool flip;
  int side;          // of the rotation square
  int size;          // of the placed square, across and down
  int x, y;
  const Tile* tile;  // what to draw it from, in the call that made the stamp; never compared
  int frame;
  int index;         // in the object list
  bool operator==(const Stamp& o) const {
    return picture == o.picture && angle == o.angle && flip == o.flip && side == o.side && size == o.size &&
           x == o.x && y == o.y;
  }
};

// Draws the stamp on the target the plain way: its own rotation square,
// stretched by Allegro. False, drawing nothing, when there is no memory for
// the square.
bool drawstamp(MAS::Bitmap& target, const Stamp& s);

class FigureLayer {
 public:
  // Whether the layer holds exactly these stamps, w x h.
  bool holds(const std::vector<Stamp>& stamps, int w, int h) const;
  // Paints the stamps, listed bottom first, on a w x h layer of the mask
  // colour; `opaque` keeps what it learns of the pictures for later calls.
  void paint(const std::vector<Stamp>& stamps, int w, int h, StretchMaps& maps, OpaquePixelsOf& opaque);
  // Lays the objects over a target of the layer's size. Without memory for
  // the layer, the objects are drawn on the target one by one instead.
  // Returns the list index of the lowest object left out because there was
  // no memory to turn its picture, or -1 when every object that shows is
  // there: a frame without one of its objects would pass for the animation,
  // so an export must know.
  int drawover(MAS::Bitmap& target) const;
  // Blends the objects over a target of the layer's size at alpha 0 to 255,
  // as draw_trans_sprite does after set_trans_blender(0, 0, 0, alpha).
  void blendover(MAS::Bitmap& target, int alpha) const;

  std::size_t bytes() const;

 private:
  // A part of the layer: columns x0 to x1 - 1, rows y0 to y1 - 1.
  struct Box {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };

  void painttopmostfirst(StretchMaps& maps, OpaquePixelsOf& opaque);
  // The pixels of `area` not yet covered, boxed: a box for each run of
  // rows that have some, from the first such pixel to the last.
  std::vector<Box> openparts(const Box& area) const;
  // Fills the open pixels of `part` from the rotation square of a stamp
  // whose top-left corner is at (left, top); returns how many it covered.
  long long fill(const Box& part, const MAS::Bitmap& square, const StretchMap& map, int left, int top);
  // Maps the stamp's picture into its rotation square, into turn_ and
  // firstcolumn_.
  void mapturn(const MAS::Bitmap& square, const Stamp& s, const StretchMap& map);
  // The same as fill, from the picture itself through turn_, reading only
  // the opaque pixels as `pixels` tells them: from the picture's
  // OpaquePixels (sprite/opaque_pixels.h), or from the picture itself.
  template <typename Pixels>
  long long fillturned(const Box& part, const Pixels& pixels, const StretchMap& map, int left, int top);
  template <typename Run>
  void eachcoveredrun(Run run, MAS::Bitmap& target) const;

  MAS::Bitmap pixels_;
  std::vector<uint64_t> covered_;  // at 32 bits, a bit per pixel, row after row of `words_` words
  int words_ = 0;
  std::vector<Stamp> stamps_;
  bool painted_ = false;
  int leftout_ = -1;  // what drawover reports for a painted layer
  // Of the stamp being painted, kept from stamp to stamp for their memory:
  RotationMap turn_;
  // For each column of the square, the first of the stamp's columns taking
  // it or one right of it.
  std::vector<int> firstcolumn_;
};
