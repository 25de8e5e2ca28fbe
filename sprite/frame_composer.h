// The composition of whole frames from placed objects: composeframe, the
// plain way, and FrameComposer, which gives the same pixels faster by keeping
// what it drew for the next call: the placed sprites, the backdrop
// (background, crosshair and onion skin), the objects under the one in focus
// and, on a layer of their own, those over it. A call then redraws only what
// changed, so dragging one object among hundreds costs a few copies of the
// frame.
//
// Nothing is trusted to stay as it was: every call looks at the whole
// document again (each picture's pixels included) and reuses a layer only
// when everything that went into it is the same.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/placement.h"
#include "sprite/sprite_cache.h"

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
  // the next call (the one being dragged or edited), or -1.
  void compose(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx, int originy,
               const FrameView& view, int focus);

 private:
  // One object as drawn: its sprite at its place on the target.
  struct Stamp {
    SpriteKey key;
    int x, y;
    const Tile* tile;  // to make the sprite in this call; never compared
    int frame;
    int index;         // in the object list
    bool kept;  // its sprite is kept between calls
    bool operator==(const Stamp& o) const { return key == o.key && x == o.x && y == o.y && kept && o.kept; }
  };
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
  uint64_t digest(const Tile& t);
  void draw(MAS::Bitmap& layer, const std::vector<Stamp>& stamps);
  void drawbackdrop(MAS::Bitmap& layer, const Backdrop& b);
  bool fitlayers(int w, int h);

  SpriteCache sprites_;
  std::vector<std::pair<const Tile*, uint64_t>> digests_;  // of this call's pictures
  MAS::Bitmap backdrop_, under_, over_;
  bool valid_ = false;  // the layers hold what the keys below say
  Backdrop backdropkey_;
  std::vector<Stamp> underkey_, overkey_;
};
