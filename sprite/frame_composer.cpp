/*
 * Builds a frame from the back: backdrop, objects, then the export rectangle. compose first plans
 * the stamps and compares them with the last call's, which decides whether the objects go on as
 * one layer or are split around the focus. Layers are looked up by what they hold, so the frame,
 * its parts and the onion skin share the same few slots. composeframe takes the same path with a
 * composer that is thrown away afterwards.
 */
#include "sprite/frame_composer.h"

#include <allegro.h>

#include <algorithm>

#include "sprite/mask_color.h"

namespace {

// A corner from a sprite file may lie anywhere an int reaches: summed in 64
// bits and held far outside any target, where clipping leaves the same edges.
int corner(int origin, int value) {
  // An origin of 300 and a corner of 2147483647 add up to more than an int holds; the result is
  // held at 1073741824.
  const long long far = 1 << 30;
  return static_cast<int>(std::clamp(static_cast<long long>(origin) + value, -far, far));
}

void drawexportrect(MAS::Bitmap& target, const FrameView& view, int originx, int originy) {
  if (view.exportrect)
    target.Rect(corner(originx, view.x1), corner(originy, view.y1), corner(originx, view.x2),
                corner(originy, view.y2), makecol(255, 255, 255));
}

std::size_t bytesof(const MAS::Bitmap& b) {
  // Bits are rounded up to whole bytes: at 15 bits a pixel counts as 2, so 200 by 100 pixels give
  // 40000.
  return b ? static_cast<std::size_t>(b.w()) * b.h() * ((bitmap_color_depth(b.bmp()) + 7) / 8) : 0;
}

// Whether two plans differ at most in the object at index `focus`.
bool sameexceptfocus(const std::vector<Stamp>& a, const std::vector<Stamp>& b, int focus) {
  // Passes over the focus in either list, so it may have moved, appeared or gone: with focus 1,
  // objects 0, 1, 2 match 0, 2.
  auto next = [focus](const std::vector<Stamp>& v, std::size_t i) {
    while (i < v.size() && v[i].index == focus) ++i;
    return i;
  };
  std::size_t i = next(a, 0), j = next(b, 0);
  for (; i < a.size() && j < b.size(); i = next(a, i + 1), j = next(b, j + 1))
    if (!(a[i] == b[j])) return false;
  // Both lists must run out together, or one has an object the other lacks.
  return i == a.size() && j == b.size();
}

}  // namespace

bool FrameComposer::Backdrop::operator==(const Backdrop& o) const {
  return background == o.background && crosshair == o.crosshair && originx == o.originx && originy == o.originy &&
         onion == o.onion && transparency == o.transparency && onionstamps == o.onionstamps;
}

int FrameComposer::compose(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx,
                           int originy, const FrameView& view, int focus) {
  if (!target) return -1;
  const int w = target.w(), h = target.h();

  // With no onion skin the alpha stays 0 and the stamps empty, so a change of transparency does
  // not make the kept backdrop stale.
  Backdrop back{view.background, view.crosshair, originx, originy, view.onionskin && frame > 0, 0, {}};
  if (back.onion) {
    back.transparency = view.transparency;
    back.onionstamps = plan(objects, count, frame - 1, originx, originy, w, h);
  }
  std::vector<Stamp> stamps = plan(objects, count, frame, originx, originy, w, h);
  // Drawn as last time but for the object in focus: the frame is being
  // edited, and only the focus is drawn anew from now on.
  const bool editing = focus >= 0 && sameexceptfocus(stamps, laststamps_, focus);
  // Under, in and over the focus: the first one left out is the lowest.
  int leftout = -1;

  if (editing) {
    if (!backdropvalid_ || !(backdropkey_ == back)) keepbackdrop(back, w, h);
    if (backdropvalid_)
      backdrop_.Blit(target, 0, 0, 0, 0, w, h);
    else
      drawbackdrop(target, back);
    // Plans are in list order, so two searches split them. Objects 0, 2, 5 with focus 2 give 0
    // under and 5 over; with focus 3, which is not drawn, 0 and 2 lie under and the middle is
    // empty.
    auto at = std::find_if(stamps.begin(), stamps.end(), [&](const Stamp& s) { return s.index >= focus; });
    auto past = std::find_if(at, stamps.end(), [&](const Stamp& s) { return s.index > focus; });
    leftout = layer(std::vector<Stamp>(stamps.begin(), at), w, h).drawover(target);
    for (auto s = at; s != past; ++s)
      if (!drawstamp(target, *s) && leftout < 0) leftout = s->index;
    // Drawn in any case; its answer counts only when nothing lower was left out.
    const int over = layer(std::vector<Stamp>(past, stamps.end()), w, h).drawover(target);
    if (leftout < 0) leftout = over;
  } else {
    // A backdrop is worth keeping only while its frame is edited.
    backdropvalid_ = false;
    drawbackdrop(target, back);
    leftout = layer(stamps, w, h).drawover(target);
  }
  drawexportrect(target, view, originx, originy);
  // Moved only here, after the last use of the stamps, for the next call to compare with.
  laststamps_ = std::move(stamps);
  return leftout;
}

std::size_t FrameComposer::bytes() const {
  std::size_t total = bytesof(backdrop_) + maps_.bytes() + opaque_.bytes();
  for (const FigureLayer& l : layers_) total += l.bytes();
  return total;
}

std::vector<Stamp> FrameComposer::plan(const Tile* const* objects, int count, int frame, int originx, int originy,
                                       int w, int h) {
  std::vector<Stamp> stamps;
  for (int i = 0; i < count; ++i) {
    const Tile& t = *objects[i];
    if (!isdrawn(t, frame)) continue;
    const Placement p = placement(t, frame);
    const int x = originx + p.left, y = originy + p.top;
    // Out of the target, or of no size: it would leave no pixel.
    if (p.width <= 0 || p.height <= 0 || x >= w || y >= h || x + p.width <= 0 || y + p.height <= 0) continue;
    stamps.push_back(Stamp{t.Serial(), t.angle[frame], t.flip[frame] != 0, p.side, p.width, x, y, &t, frame, i});
  }
  return stamps;
}

const FigureLayer& FrameComposer::layer(const std::vector<Stamp>& stamps, int w, int h) {
  // Looks for a slot that already holds the stamps, noting the least lately used on the way. Slots
  // never used stand at 0 and go first. With uses 5, 3, 7, 4 and no match, slot 1 is repainted and
  // becomes 8. The returned layer may be repainted by a later call, so callers draw from it at
  // once.
  int chosen = 0;
  for (int i = 0; i < kLayers; ++i) {
    if (layers_[i].holds(stamps, w, h)) {
      chosen = i;
      break;
    }
    if (lastused_[i] < lastused_[chosen]) chosen = i;
  }
  if (!layers_[chosen].holds(stamps, w, h)) layers_[chosen].paint(stamps, w, h, maps_, opaque_);
  lastused_[chosen] = ++uses_;
  return layers_[chosen];
}

void FrameComposer::keepbackdrop(const Backdrop& b, int w, int h) {
  // The bitmap is made anew only when the size changes.
  if (backdrop_.w() != w || backdrop_.h() != h) backdrop_.Create(w, h);
  backdropvalid_ = static_cast<bool>(backdrop_);
  if (!backdropvalid_) return;
  drawbackdrop(backdrop_, b);
  // Recorded only for a backdrop that was really drawn.
  backdropkey_ = b;
}

void FrameComposer::drawbackdrop(MAS::Bitmap& onto, const Backdrop& b) {
  onto.Clear(b.background);
  if (b.crosshair) drawcrosshair(onto, b.originx, b.originy);
  // Goes on last, so the onion skin tints the crosshair too.
  if (b.onion) layer(b.onionstamps, onto.w(), onto.h()).blendover(onto, b.transparency);
}

void drawcrosshair(MAS::Bitmap& target, int originx, int originy) {
  const int white = makecol(255, 255, 255);
  target.Vline(originx, 0, target.h(), white);
  target.Hline(0, originy, target.w(), white);
}

void composeframe(MAS::Bitmap& target, const Tile* const* objects, int count, int frame, int originx, int originy,
                  const FrameView& view) {
  // Focus -1 rules out the split, which would gain nothing in a composer used once.
  FrameComposer().compose(target, objects, count, frame, originx, originy, view, -1);
}
