// The editor's document as a value: every object with its name, path,
// picture and values in all frames, the frame names, the export range, the
// joints and clips, and the paint layer with its pink mask. A state never changes once made, and
// shares with the state it was captured after every part that stayed the
// same, so keeping many states costs only what changed between them. Undo
// keeps states; the mirror below captures them from the document's
// program-wide variables and puts them back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document/document.h"
#include "kit/pictures/bitmap.h"
#include "sprite/export_range.h"
#include "sprite/tile.h"

struct ObjectState {
  uint64_t id;  // the same object in every state, wherever it stands in the list
  std::string name;
  std::string path;
  std::shared_ptr<const FrameValues> values;
  std::shared_ptr<const MAS::Bitmap> picture;  // shares the picture's pixels and serial; null without a picture
};

// The bytes of a picture's pixels.
std::size_t picturebytes(const MAS::Bitmap& picture);

// The paint layer and the pink mask of single-bitmap mode, once they hold
// something: a state with nothing painted and nothing marked is null.
struct PaintState {
  MAS::Bitmap layer;  // a copy with the layer's serial
  std::vector<unsigned char> mask;
  int maskw = 0, maskh = 0;
  uint64_t maskserial = 0;

  std::size_t bytes() const;
};

using ObjectList = std::vector<std::shared_ptr<const ObjectState>>;
using FrameNames = std::array<std::string, kFrames>;

struct DocumentState {
  std::shared_ptr<const ObjectList> objects;  // in list order
  std::shared_ptr<const FrameNames> framenames;
  ExportRange range;
  std::shared_ptr<const PaintState> paint;  // null: nothing painted
  std::shared_ptr<const DocumentExtension> extension;  // joints, clips and chunks kept for a later version

  // The same document: states share what they have in common, so parts
  // are compared by identity.
  bool sameas(const DocumentState& o) const;
  // The same in everything a sprite file holds: neither the export range's
  // first and last frame nor the paint layer is written to one, so states
  // that differ only in those make the same file.
  bool samefileas(const DocumentState& o) const;
};

// Keeps the state the live document was last seen in, with the live object
// each of its objects stands for.
class DocumentMirror {
 public:
  DocumentMirror();

  const DocumentState& state() const { return state_; }
  // Captures the live document, sharing with the last state what did not
  // change; false when nothing did. Pictures are shared with the live
  // document, not copied; the paint layer is copied, and without memory
  // for that copy it throws std::bad_alloc and keeps the last state.
  bool update();
  // Forgets every object seen so far: the live document is a new one
  // (File > New, File > Load), whose objects all get new identities.
  void restart();
  // Holds nothing any more, not even the last state.
  void clear();
  // Makes the live document what `target` holds, touching only what
  // differs, sharing the state's pictures. Without memory for a copy of
  // the paint layer it throws std::bad_alloc and changes nothing.
  void restore(const DocumentState& target);

 private:
  std::shared_ptr<const ObjectState> capture(Tile& t, int index, const ObjectState* previous);
  std::shared_ptr<const PaintState> capturepaint();

  DocumentState state_;
  std::vector<Tile*> live_;  // live_[i] is the Tile that state_'s object i was captured from
  // The serials the paint layer and the mask had when last captured: an
  // empty layer leaves no trace in the state.
  struct {
    uint64_t layer, mask;
  } paintserials_{0, 0};
  uint64_t nextid_ = 1;
};

