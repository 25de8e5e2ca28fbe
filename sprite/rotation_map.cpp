#include "sprite/rotation_map.h"

#include <allegro.h>
#include <allegro/internal/aintern.h>

namespace {

// Where Allegro's row mapper hands its rows, on the thread that maps: the
// mapper takes a plain function and nothing of ours besides.
thread_local RotationMap* mapping = nullptr;

void noterow(BITMAP*, BITMAP*, fixed left, int y, fixed right, fixed x, fixed picturey, fixed dx, fixed dy) {
  RotationMap::Row& r = mapping->rows[static_cast<std::size_t>(y)];
  r.first = left >> 16;
  r.last = right >> 16;
  r.x = x;
  r.y = picturey;
  mapping->dx = dx;
  mapping->dy = dy;
}

}  // namespace

// rotate_sprite and rotate_sprite_v_flip, as Allegro's headers spell them
// out, down to the mapper they end in.
void maprotation(RotationMap& map, const MAS::Bitmap& square, const Tile& t, int frame) {
  map.rows.assign(static_cast<std::size_t>(square.h()), RotationMap::Row{});
  map.dx = map.dy = 0;
  BITMAP* picture = t.bmp();
  const int x = square.w() / 2 - t.w() / 2, y = square.h() / 2 - t.h() / 2;
  fixed xs[4], ys[4];
  _rotate_scale_flip_coordinates(picture->w << 16, picture->h << 16, (x << 16) + (picture->w * 0x10000) / 2,
                                 (y << 16) + (picture->h * 0x10000) / 2, picture->w << 15, picture->h << 15,
                                 itofix(t.angle[frame]), 0x10000, 0x10000, FALSE, t.flip[frame] != 0, xs, ys);
  mapping = &map;
  _parallelogram_map(square.bmp(), picture, xs, ys, noterow, FALSE);
  mapping = nullptr;
}
