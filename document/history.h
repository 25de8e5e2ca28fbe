// Undo and redo. Every change the user makes to the document passes one
// chokepoint: a `Change` names what the user does, and when the outermost
// Change ends the history captures the document and keeps what differs from
// the last capture as one step, with where the user was before and after.
// So nothing has to know how to undo itself, and a change cannot be
// half-recorded: whatever a command touched, the step holds it.
//
// A change made outside any Change is still found at the next checkpoint
// (the main window takes one after every event and every tick with a mouse
// button down) and kept as a step, but counted in `unrecorded()`, which the
// tests require to stay 0: a command that forgot its Change fails them.
//
// A change whose step finds no memory for the copies it needs is not kept
// as a false one: the capture throws std::bad_alloc out of the Change (the
// editor's window says so), the document stays as the change left it, and
// the next capture that finds memory keeps the change as a step of that
// name. Captures that fail again meanwhile say nothing more.
//
// Steps that continue one gesture (a scroller held down, a drag, a Pen
// stroke) join into one: they carry the same Gesture, and the step stays
// open for more until `close()`, which the main window calls whenever the
// mouse buttons are up (and no burst of presses goes on, commands/burst.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "document/document_state.h"
#include "document/selection.h"

// What a continuous change works on; steps join only when theirs are equal
// and not null.
struct Gesture {
  const void* control = nullptr;  // the widget worked, null for a step that joins nothing
  const void* object = nullptr;   // the object it works on, if any
  int frame = -1;                 // the frame it works on, if any
  bool operator==(const Gesture& o) const { return control == o.control && object == o.object && frame == o.frame; }
};

class History {
 public:
  // Starts anew from the live document, which then counts as saved: at
  // start-up, after File > New and after File > Load.
  void reset();
  // Lets go of every step and every copy, and records nothing until the
  // next reset: for the editor's shutdown, before the pictures' library goes.
  void clear();

  // Captures the live document; when it changed, that becomes a step named
  // `name` (with `before`, the view before the change), or joins the last
  // step when both carry the same gesture and the last is still open.
  void record(const std::string& name, const Gesture& gesture, const DocumentView& before);
  // Keeps, as an unnamed step, whatever changed outside any Change; and a
  // change whose step found no memory before, under its own name.
  void checkpoint();
  // The last step takes no more changes.
  void close() { open_ = false; }

  bool canundo() const { return cursor_ > 0; }
  bool canredo() const { return cursor_ < steps_.size(); }
  // What the next undo and redo take back or do again, e.g. "move arm".
  std::string undoname() const;
  std::string redoname() const;
  // Puts the document, the selection, the current frame and the controls
  // back as they were before the step (after it, for redo). Without memory
  // for the pictures they throw std::bad_alloc and change nothing.
  void undo();
  void redo();

  // Whether there is work that no file holds: the document differs from the
  // one last saved, loaded or made new in something its file holds, or
  // paint waits to be merged, which no file holds. A step that changes
  // neither (the export range's first or last frame) is undone all the
  // same, but leaves nothing to save.
  bool modified() const;
  // Whether the paint layer or the pink mask holds something not merged
  // into the picture.
  bool unmergedpaint() const { return mirror_.state().paint != nullptr; }
  // The live document as a state, to write it elsewhere while editing goes
  // on: the changes made outside any Change are kept as a step first
  // (checkpoint), so that it is the document as it stands. Its pictures
  // never change, whatever is done to the document afterwards. Throws
  // std::bad_alloc when the capture finds no memory, or found none before
  // and still holds a change it could not keep.
  const DocumentState& current();
  // `written`, a state current() gave, is what the document's file holds
  // now.
  void marksaved(const DocumentState& written);
  // The document differs from every file, the one it is named after too:
  // it was recovered after a crash.
  void forgetsaved();
  // Names the document's state: it changes with every step and goes back
  // with undo, so equal versions are equal documents.
  uint64_t version() const { return currentid(); }

  // The bytes the steps may hold; past them the oldest steps go (the
  // newest always stays, however large).
  void setlimit(std::size_t bytes);
  std::size_t limit() const { return limit_; }
  std::size_t bytes() const { return bytes_; }
  std::size_t steps() const { return steps_.size(); }
  // Undo or redo is putting a state back: the controls it brings into line
  // report nothing the user did.
  bool restoring() const { return restoring_; }
  // Changes found outside any Change since the last reset.
  int unrecorded() const { return unrecorded_; }

  // Called whenever what the history offers changed: a step recorded, undone
  // or redone, the document saved, the history reset.
  std::function<void()> onchange;
  // Called once undo or redo has put a document back, to select the object
  // and the frame of `view` and bring every control into line with the
  // document, without a control reporting a change.
  std::function<void(const DocumentView& view)> onrestore;

 private:
  // A change whose step found no memory yet.
  struct Unkept {
    std::string name;
    DocumentView before;
    bool recorded;  // made within a Change, not outside any
  };
  struct Step {
    std::string name;
    Gesture gesture;
    DocumentState before, after;
    DocumentView viewbefore, viewafter;
    std::size_t bytes;
    uint64_t id;
  };

  uint64_t currentid() const { return cursor_ > 0 ? steps_[cursor_ - 1].id : baseid_; }
  // No steps any more; the document as it stands is the saved one.
  void forgetsteps();
  // Puts the live document in `state`, the controls too.
  void restore(const DocumentState& state, const DocumentView& view);
  void push(Step step);
  void dropoldest();
  void changed() const;
  // Captures the live document for a step; on a failure for want of memory,
  // remembers the change as `failed` and throws, unless one failed already.
  bool update(const Unkept& failed);

  std::optional<Unkept> unkept_;
  DocumentMirror mirror_;
  std::deque<Step> steps_;
  std::size_t cursor_ = 0;  // steps before it are done, from it on undone
  bool open_ = false;       // the step before the cursor takes more of its gesture
  std::size_t bytes_ = 0;
  std::size_t limit_ = 256u << 20;
  uint64_t nextid_ = 1;
  uint64_t baseid_ = 0;  // the document before the oldest step
  // The document as last saved, loaded or made new, which its file holds;
  // none when no file holds it.
  std::optional<DocumentState> saved_;
  int unrecorded_ = 0;
  bool recording_ = false;  // between reset and clear
  bool restoring_ = false;
};

// A whole new document in place of the open one (File > New, File > Load):
// nothing it changes is a step, and the history starts anew from what
// stands when it ends.
class Replacement {
 public:
  Replacement();
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
};

// One user action on the document. Nested Changes make one step, named by
// the outermost. The outermost's end throws std::bad_alloc when the step
// finds no memory (see above), unless an exception is already on its way.
class Change {
 public:
  explicit Change(std::string name, Gesture gesture = {});
  ~Change() noexcept(false);
  Change(const Change&) = delete;
  Change& operator=(const Change&) = delete;

 private:
  std::string name_;
  Gesture gesture_;
  DocumentView before_;
  bool outermost_;
  int exceptions_;  // on their way when it began
};
