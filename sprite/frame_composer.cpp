#include "sprite/frame_composer.h"

#include <allegro.h>

#include <algorithm>

#include "sprite/mask_color.h"

namespace {

// A corner from a sprite file may lie anywhere an int reaches: summed in 64
// bits and held far outside any target, where clipping leaves the same edges.
int corner(int origin, int value) {
  const long long far = 1 << 30;
  return static_cast<int>(std::clamp(static_cast<long long>(origin) + value, -far, far));
}

void drawexportrect(MAS::Bitmap& target, const FrameView& view, int originx, int originy) {
  if (view.exportrect)
    target.Rect(corner(originx, view.x1), corner(originy, view.y1), corner(originx, view.x2),
                corner(originy, view.y2), makecol(255, 255, 255));
}

}  // namespace

bool FrameComposer::Backdrop::operator==(const Backdrop& o) const {
  return background == o.background && crosshair == o.crosshair && originx == o.originx && originy == o.originy &&
         onion == o.onion && transparency == o.transparency && onionstamps == o.onionstamps;
}

void FrameComposer::compose(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx,
                            int originy, const FrameView& view, int focus) {
  if (!target) return;
  const int w = target.w(), h = target.h();
  digests_.clear();

  Backdrop back{view.background, view.crosshair, originx, originy, view.onionskin && frame > 0, 0, {}};
  if (back.onion) {
    back.transparency = view.transparency;
    back.onionstamps = plan(objects, count, frame - 1, originx, originy, w, h);
  }
  // The objects under the focus, the focus itself, and those over it.
  std::vector<Stamp> under = plan(objects, count, frame, originx, originy, w, h), focused, over;
  if (focus >= 0) {
    auto at = std::find_if(under.begin(), under.end(), [&](const Stamp& s) { return s.index >= focus; });
    auto past = std::find_if(at, under.end(), [&](const Stamp& s) { return s.index > focus; });
    focused.assign(at, past);
    over.assign(past, under.end());
    under.erase(at, under.end());
  }

  if (!fitlayers(w, h)) {
    // No room to keep layers: compose straight into the target.
    drawbackdrop(target, back);
    draw(target, under);
    draw(target, focused);
    draw(target, over);
  } else {
    const bool backdropstale = !valid_ || !(backdropkey_ == back);
    if (backdropstale) {
      drawbackdrop(backdrop_, back);
      backdropkey_ = back;
    }
    if (backdropstale || underkey_ != under) {
      backdrop_.Blit(under_, 0, 0, 0, 0, w, h);
      draw(under_, under);
      underkey_ = under;
    }
    if (!valid_ || overkey_ != over) {
      over_.Clear(maskcolor());
      draw(over_, over);
      overkey_ = over;
    }
    valid_ = true;
    under_.Blit(target, 0, 0, 0, 0, w, h);
    draw(target, focused);
    if (!over.empty()) over_.Draw(target, 0, 0);
  }
  drawexportrect(target, view, originx, originy);
  sprites_.trim();
}

std::vector<FrameComposer::Stamp> FrameComposer::plan(const Tile* const* objects, int count, int frame, int originx,
                                                      int originy, int w, int h) {
  std::vector<Stamp> stamps;
  for (int i = 0; i < count; ++i) {
    const Tile& t = *objects[i];
    if (!isdrawn(t, frame)) continue;
    const Placement p = placement(t, frame);
    const int x = originx + p.left, y = originy + p.top;
    // Out of the target, or of no size: it would leave no pixel.
    if (p.width <= 0 || p.height <= 0 || x >= w || y >= h || x + p.width <= 0 || y + p.height <= 0) continue;
    const bool kept = SpriteCache::keeps(p.width, p.height);
    // A picture that is never kept needs no digest: its layer is redrawn anyway.
    const SpriteKey key{kept ? digest(t) : 0, t.angle[frame], t.flip[frame] != 0, p.width, p.height};
    stamps.push_back(Stamp{key, x, y, &t, frame, i, kept});
  }
  return stamps;
}

uint64_t FrameComposer::digest(const Tile& t) {
  for (const auto& d : digests_)
    if (d.first == &t) return d.second;
  digests_.emplace_back(&t, picturedigest(t));
  return digests_.back().second;
}

void FrameComposer::draw(MAS::Bitmap& layer, const std::vector<Stamp>& stamps) {
  for (const Stamp& s : stamps) {
    if (!s.kept) {
      const Placement p = placement(*s.tile, s.frame);
      placeobject(layer, *s.tile, s.frame, s.x - p.left, s.y - p.top);
      continue;
    }
    // A sprite that cannot be made leaves the object out of this draw.
    sprites_.draw(layer, s.key, *s.tile, s.frame, s.x, s.y);
  }
}

void FrameComposer::drawbackdrop(MAS::Bitmap& layer, const Backdrop& b) {
  layer.Clear(b.background);
  if (b.crosshair) drawcrosshair(layer, b.originx, b.originy);
  if (!b.onion) return;
  MAS::Bitmap onion(layer.w(), layer.h());
  if (!onion) return;
  onion.Clear(maskcolor());
  draw(onion, b.onionstamps);
  set_trans_blender(0, 0, 0, b.transparency);
  onion.DrawTrans(layer, 0, 0);
}

bool FrameComposer::fitlayers(int w, int h) {
  if (backdrop_.w() == w && backdrop_.h() == h && under_ && over_) return true;
  valid_ = false;
  backdrop_.Create(w, h);
  under_.Create(w, h);
  over_.Create(w, h);
  return backdrop_ && under_ && over_;
}

void drawcrosshair(MAS::Bitmap& target, int originx, int originy) {
  const int white = makecol(255, 255, 255);
  target.Vline(originx, 0, target.h(), white);
  target.Hline(0, originy, target.w(), white);
}

void composeframe(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx, int originy,
                  const FrameView& view) {
  FrameComposer().compose(target, objects, count, frame, originx, originy, view, -1);
}
