/*
 * Turns the live document into unchanging states and puts such states back. DocumentMirror keeps
 * the last state beside live_, the Tile each of its objects came from; update() compares the
 * program-wide variables with that state, reuses the parts that are equal and makes new ones for
 * the rest, so that a shared pointer means an unchanged part. restore() goes the other way and
 * leaves alone the parts whose pointers are the same. It relies on the last state matching the
 * live document, so update() has to run first, as History does through checkpoint().
 */
#include "document/document_state.h"

#include <allegro.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

#include "document/document.h"
#include "document/paint_layer.h"
#include "document/pinkmap.h"
#include "sprite/mask_color.h"

namespace {

bool samepicture(const Tile& t, const std::shared_ptr<const MAS::Bitmap>& picture) {
  if (!t.hasbitmap) return picture == nullptr;
  return picture && picture->Serial() == t.Serial();
}

// A copy that finds no memory throws: a state never holds an empty layer
// in place of one, nor a document an empty one in place of a state's.
void copyorthrow(MAS::Bitmap& copy, const MAS::Bitmap& picture) {
  copy.CopyFrom(picture);
  if (picture && !copy) throw std::bad_alloc();
}

// The picture's pixels are shared, not copied: the live picture copies
// them before its next change.
std::shared_ptr<const MAS::Bitmap> sharepicture(Tile& t) {
  if (!t.hasbitmap) return nullptr;
  return t.Share();
}

// Row by row against a row of the mask colour: a large layer is looked at
// at every tick of a stroke.
bool layerholdspaint() {
  if (!drawlayer) return false;
  BITMAP* layer = drawlayer.bmp();
  const int w = layer->w;
  MAS::Bitmap blankrow(w, 1);
  // Without memory for the comparison the layer counts as painted, so paint that may be there is
  // not passed over.
  if (!blankrow) return true;
  blankrow.Clear(maskcolor());
  // The depth is rounded up to whole bytes: 15 bits make (15 + 7) / 8 = 2 per pixel.
  const std::size_t bytes = static_cast<std::size_t>(w) * ((bitmap_color_depth(layer) + 7) / 8);
  for (int y = 0; y < layer->h; ++y)
    if (std::memcmp(layer->line[y], blankrow.bmp()->line[0], bytes) != 0) return true;
  return false;
}

bool maskholdsmarks() {
  if (!pinkmap.data) return false;
  const std::size_t cells = static_cast<std::size_t>(pinkmap.w) * pinkmap.h;
  return std::any_of(pinkmap.data, pinkmap.data + cells, [](unsigned char c) { return c != 0; });
}

}  // namespace

std::size_t picturebytes(const MAS::Bitmap& b) {
  return b ? static_cast<std::size_t>(b.w()) * b.h() * ((bitmap_color_depth(b.bmp()) + 7) / 8) : 0;
}

std::size_t PaintState::bytes() const { return sizeof *this + picturebytes(layer) + mask.size(); }

bool DocumentState::sameas(const DocumentState& o) const {
  return samefileas(o) && range.start == o.range.start && range.finish == o.range.finish && paint == o.paint;
}

bool DocumentState::samefileas(const DocumentState& o) const {
  // Pointers are compared, so an object moved and moved back over two captures still makes a
  // different state.
  return objects == o.objects && framenames == o.framenames && range.x1 == o.range.x1 && range.y1 == o.range.y1 &&
         range.x2 == o.range.x2 && range.y2 == o.range.y2 && extension == o.extension;
}

DocumentMirror::DocumentMirror() {
  // Empty parts rather than null ones: update() dereferences them without a check.
  state_.objects = std::make_shared<ObjectList>();
  state_.framenames = std::make_shared<FrameNames>();
  state_.range = ExportRange{};
  state_.extension = std::make_shared<DocumentExtension>();
}

void DocumentMirror::restart() {
  // With both lists empty, update() finds no earlier state for a Tile, even one at a reused
  // address, and hands out a fresh id; nextid_ runs on, so old ids do not come back.
  state_.objects = std::make_shared<ObjectList>();
  live_.clear();
  update();
}

void DocumentMirror::clear() {
  state_.objects = std::make_shared<ObjectList>();
  state_.framenames = std::make_shared<FrameNames>();
  state_.paint = nullptr;
  state_.extension = std::make_shared<DocumentExtension>();
  live_.clear();
}

// Returns null when nothing changed, and the caller then keeps `previous`; a null `previous`
// stands for an object not seen before, which gets a new id.
std::shared_ptr<const ObjectState> DocumentMirror::capture(Tile& t, int index, const ObjectState* previous) {
  const std::string& name = objectnames[index];
  // Bounded, so a path that fills its array without a terminator is not read past its end.
  const std::size_t pathlength = strnlen(t.path, kPathSize - 1);
  const bool samevalues = previous && previous->values->sameas(t);
  const bool samepic = previous && samepicture(t, previous->picture);
  const bool samepath = previous && previous->path.compare(0, std::string::npos, t.path, pathlength) == 0;
  if (previous && samevalues && samepic && samepath && previous->name == name) return nullptr;
  auto o = std::make_shared<ObjectState>();
  o->id = previous ? previous->id : nextid_++;
  o->name = name;
  o->path.assign(t.path, pathlength);
  o->values = samevalues ? previous->values : std::make_shared<FrameValues>(FrameValues::of(t));
  o->picture = samepic ? previous->picture : sharepicture(t);
  return o;
}

std::shared_ptr<const PaintState> DocumentMirror::capturepaint() {
  if (!layerholdspaint() && !maskholdsmarks()) return nullptr;
  auto p = std::make_shared<PaintState>();
  copyorthrow(p->layer, drawlayer);
  if (pinkmap.data) p->mask.assign(pinkmap.data, pinkmap.data + static_cast<std::size_t>(pinkmap.w) * pinkmap.h);
  p->maskw = pinkmap.w;
  p->maskh = pinkmap.h;
  p->maskserial = pinkmap.serial;
  return p;
}

bool DocumentMirror::update() {
  // Changes gather in a copy, and state_ is replaced only at the end, so a capture that throws
  // leaves the last state whole.
  DocumentState next = state_;

  const ObjectList& before = *state_.objects;
  auto objects = std::make_shared<ObjectList>();
  objects->reserve(tiles);
  // The loop cannot see that the last object went, since the ones before it still match; the size
  // tells.
  bool objectschanged = before.size() != static_cast<std::size_t>(tiles);
  for (int i = 0; i < tiles; ++i) {
    // Objects mostly stay where they were; a move or a deletion shifts them.
    auto at = i < static_cast<int>(live_.size()) && live_[i] == tile[i] ? live_.begin() + i
                                                                        : std::find(live_.begin(), live_.end(), tile[i]);
    // live_ and `before` run parallel: the place found in one picks the object's last state in the
    // other.
    const std::shared_ptr<const ObjectState>* previous = at == live_.end() ? nullptr : &before[at - live_.begin()];
    std::shared_ptr<const ObjectState> captured = capture(*tile[i], i, previous ? previous->get() : nullptr);
    if (!captured) captured = *previous;
    if (i >= static_cast<int>(before.size()) || captured != before[i]) objectschanged = true;
    objects->push_back(std::move(captured));
  }
  if (objectschanged) next.objects = std::move(objects);

  for (int f = 0; f < kFrames; ++f) {
    if ((*state_.framenames)[f] == framenames[f]) continue;
    next.framenames = std::make_shared<FrameNames>(framenames);
    break;
  }

  next.range = exrange;

  if (!(*state_.extension == extension)) next.extension = std::make_shared<DocumentExtension>(extension);

  // A layer made anew, or cleared, holds no paint: only its serials say
  // whether it needs looking at.
  const bool paintstale = !state_.paint ? drawlayer.Serial() != paintserials_.layer || pinkmap.serial != paintserials_.mask
                                        : drawlayer.Serial() != state_.paint->layer.Serial() ||
                                              pinkmap.serial != state_.paint->maskserial;
  if (paintstale) {
    std::shared_ptr<const PaintState> paint = capturepaint();
    if (paint || state_.paint) next.paint = std::move(paint);
    // Noted even when no paint was found, so a blank layer is not scanned again at each tick; a
    // capture that throws does not get here, and the next one tries again.
    paintserials_ = {drawlayer.Serial(), pinkmap.serial};
  }

  live_.assign(tile, tile + tiles);
  if (next.sameas(state_)) return false;
  state_ = std::move(next);
  return true;
}

void DocumentMirror::restore(const DocumentState& target) {
  // Whatever needs memory is made before anything changes: without it the
  // restore throws std::bad_alloc and the document stays as it was.
  struct Restored {
    const ObjectState* state = nullptr;
    Tile* live = nullptr;                // null: made anew
    const ObjectState* shown = nullptr;  // the state it shows now; null for a new one
    // Owns the new Tile until it joins the document, so one made before a failed allocation is
    // freed.
    std::unique_ptr<Tile> made;
  };
  std::vector<Restored> objects;
  std::unordered_map<uint64_t, Tile*> byid;
  if (target.objects != state_.objects) {
    for (std::size_t i = 0; i < live_.size(); ++i) byid[(*state_.objects)[i]->id] = live_[i];
    std::unordered_map<uint64_t, const ObjectState*> shown;
    for (const auto& o : *state_.objects) shown[o->id] = o.get();
    objects.reserve(target.objects->size());
    for (const auto& o : *target.objects) {
      Restored& r = objects.emplace_back();
      r.state = o.get();
      auto found = byid.find(o->id);
      if (found != byid.end()) {
        r.live = found->second;
        r.shown = shown[o->id];
        // What stays in byid is what the target lacks: going from ids 1, 2, 3 to 1, 3, 4 leaves 2
        // to be deleted and makes 4 anew.
        byid.erase(found);
      } else {
        r.made = std::make_unique<Tile>();
        setcreationvalues(*r.made);
      }
    }
  }
  MAS::Bitmap layer;
  if (target.paint != state_.paint && target.paint) copyorthrow(layer, target.paint->layer);

  if (target.objects != state_.objects) {
    std::vector<Tile*> restored;
    // Reserved before any Tile is released from its owner, so no push_back below can throw and
    // leak one.
    restored.reserve(objects.size());
    for (Restored& r : objects) {
      Tile* t = r.live ? r.live : r.made.release();
      const ObjectState* o = r.state;
      if (r.shown != o) {
        o->values->copyto(*t);
        std::snprintf(t->path, kPathSize, "%s", o->path.c_str());
        if (!r.shown || r.shown->picture != o->picture) {
          t->ShareFrom(o->picture);
          t->hasbitmap = o->picture != nullptr;
        }
      }
      restored.push_back(t);
    }
    for (auto& gone : byid) delete gone.second;
    // Has to run while tiles is still the old count: from five objects to three it clears names 3
    // and 4.
    for (int i = static_cast<int>(restored.size()); i < tiles; ++i) objectnames[i].clear();
    tiles = static_cast<uint8_t>(restored.size());
    for (int i = 0; i < tiles; ++i) {
      tile[i] = restored[i];
      objectnames[i] = (*target.objects)[i]->name;
    }
    live_ = std::move(restored);
  }

  if (target.framenames != state_.framenames) framenames = *target.framenames;

  exrange = target.range;

  if (target.extension != state_.extension) extension = *target.extension;

  if (target.paint != state_.paint) {
    if (const PaintState* p = target.paint.get()) {
      drawlayer.TakeFrom(layer);
      pinkmap.size(p->maskw, p->maskh);
      if (pinkmap.data) std::copy(p->mask.begin(), p->mask.end(), pinkmap.data);
      pinkmap.serial = p->maskserial;
    } else {
      if (drawlayer) drawlayer.Clear(maskcolor());
      pinkmap.clear();
    }
    // Read last, so the serials cover the restore's own clearing, and the next update() does not
    // scan a layer known to be blank.
    paintserials_ = {drawlayer.Serial(), pinkmap.serial};
  }

  // state_ and live_ describe the same objects again, so a following update() compares against
  // what was just put back.
  state_ = target;
}
