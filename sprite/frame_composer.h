// The composition of whole frames from placed objects: composeframe, the
// plain way, and FrameComposer, which gives the same pixels faster by keeping
// what it drew for the next call: the backdrop (background, crosshair and
// onion skin) and layers of objects without their background
// (sprite/figure_layer.h), each painted topmost object first.
//
// A frame shown once is one layer over the backdrop. Shown again with at
// most the object in focus changed, as while that object is edited, it is
// split in three: the objects under the focus, the focus itself, drawn anew
// each time, and those over it; so dragging one object among hundreds costs
// a few passes over the frame. The layer of a frame is also the onion skin
// of the frame after it: walking forward through the frames, as playback
// does, draws each frame's objects once.
//
// Nothing is trusted to stay as it was: every call plans the whole document
// again and reuses a layer only when every object in it would be drawn the
// same (the same picture, by its serial, in the same place and pose).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/figure_layer.h"
#include "sprite/opaque_pixels.h"
#include "sprite/placement.h"
#include "sprite/stretch_map.h"

// What a composed frame shows besides its objects.
struct FrameView {
  int background;    // colour value the frame is cleared to
  bool crosshair;    // white lines through the origin
  bool onionskin;    // the previous frame's objects, translucent, under this frame's
  int transparency;  // the onion skin's alpha, 0 (invisible) to 255
  bool exportrect;   // the white export rectangle, corners in frame coordinates
  int x1, y1, x2, y2;
};

// White lines through the frame origin, across the whole target.
void drawcrosshair(MAS::Bitmap& target, int originx, int originy);

// Composes one frame into the whole target: background, crosshair, onion
// skin (from frame - 1; none at frame 0), every object that has a picture
// and is visible in the frame, in list order so that later ones cover
// earlier ones, and the export rectangle. `objects` holds `count` pointers,
// the editor's `tile, tiles` for instance.
void composeframe(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx, int originy,
                  const FrameView& view);

class FrameComposer {
 public:
  // Composes the frame into the whole target, exactly as composeframe
  // would. `focus` is the index of the object expected to change before
  // the next call (the one being dragged or edited), or -1. Returns the
  // index of the lowest object of the frame left out because there was no
  // memory to turn its picture, or -1 when the frame shows them all.
  int compose(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx, int originy,
               const FrameView& view, int focus);

  // The bytes it keeps from call to call.
  std::size_t bytes() const;

 private:
  struct Backdrop {
    int background;
    bool crosshair;
    int originx, originy;
    bool onion;
    int transparency;
    std::vector<Stamp> onionstamps;
    bool operator==(const Backdrop& o) const;
  };

  // The objects drawn in the frame that reach into a w x h target.
  std::vector<Stamp> plan(const Tile* const* objects, int count, int frame, int originx, int originy, int w, int h);
  // A layer holding the stamps: a kept one, or the one used least lately
  // painted anew.
  const FigureLayer& layer(const std::vector<Stamp>& stamps, int w, int h);
  // Draws the backdrop into backdrop_, to keep; without room for it,
  // backdropvalid_ stays false.
  void keepbackdrop(const Backdrop& b, int w, int h);
  void drawbackdrop(MAS::Bitmap& onto, const Backdrop& b);

  // The frame's own layer, the objects under and over the focus, and the
  // onion skin's: enough for a drag and for a walk through the frames.
  static constexpr int kLayers = 4;
  FigureLayer layers_[kLayers];
  uint64_t lastused_[kLayers] = {};
  uint64_t uses_ = 0;
  StretchMaps maps_;
  OpaquePixelsOf opaque_;
  MAS::Bitmap backdrop_;  // kept while a frame is edited
  Backdrop backdropkey_;
  bool backdropvalid_ = false;
  std::vector<Stamp> laststamps_;  // the objects the last call drew
};
