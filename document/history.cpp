#include "document/history.h"
#include "document/session.h"

#include <algorithm>
#include <exception>
#include <new>
#include <unordered_map>
#include <utility>

namespace {

// Changes open now; a step is recorded when the outermost ends.
int depth = 0;

// While undo puts a state back, the controls it sets report changes of
// their own: they are part of the restoring, not steps.
struct Restoring {
  Restoring() { ++depth; }
  ~Restoring() { --depth; }
};

// What an object's state holds that the one before it did not.
std::size_t newobjectbytes(const ObjectState* previous, const ObjectState& o) {
  std::size_t size = sizeof(ObjectState) + o.name.size() + o.path.size();
  if (!previous || previous->values != o.values) size += sizeof(FrameValues);
  if (o.picture && (!previous || previous->picture != o.picture)) size += picturebytes(*o.picture);
  return size;
}

// What a step holds that the state before it did not: the parts its
// change made. Parts both states share were paid for by an earlier step.
std::size_t newbytes(const DocumentState& before, const DocumentState& after) {
  std::size_t size = 0;
  const ObjectList &earlier = *before.objects, &later = *after.objects;
  if (&earlier != &later) {
    size += later.size() * sizeof(ObjectList::value_type);
    const bool inplace = earlier.size() == later.size() &&
                         std::equal(earlier.begin(), earlier.end(), later.begin(),
                                    [](const auto& a, const auto& b) { return a->id == b->id; });
    if (inplace) {
      for (std::size_t i = 0; i < later.size(); ++i)
        if (earlier[i] != later[i]) size += newobjectbytes(earlier[i].get(), *later[i]);
    } else {
      std::unordered_map<uint64_t, const ObjectState*> byid;
      for (const auto& o : earlier) byid[o->id] = o.get();
      for (const auto& o : later) {
        auto found = byid.find(o->id);
        const ObjectState* previous = found == byid.end() ? nullptr : found->second;
        if (previous != o.get()) size += newobjectbytes(previous, *o);
      }
    }
  }
  if (after.framenames != before.framenames) {
    size += sizeof(FrameNames);
    for (const std::string& name : *after.framenames) size += name.size();
  }
  if (after.paint != before.paint && after.paint) size += after.paint->bytes();
  return size;
}

}  // namespace

void History::reset() {
  recording_ = true;
  mirror_.restart();
  forgetsteps();
  changed();
}

void History::clear() {
  recording_ = false;
  mirror_.clear();
  forgetsteps();
}

void History::forgetsteps() {
  unkept_.reset();
  steps_.clear();
  cursor_ = 0;
  open_ = false;
  bytes_ = 0;
  baseid_ = nextid_++;
  saved_ = mirror_.state();
}

bool History::update(const Unkept& failed) {
  try {
    return mirror_.update();
  } catch (const std::bad_alloc&) {
    if (unkept_) return false;
    unkept_ = failed;
    throw;
  }
}

void History::record(const std::string& name, const Gesture& gesture, const DocumentView& before) {
  if (!recording_) return;
  DocumentState previous = mirror_.state();
  if (!update({name, before, true})) return;
  unkept_.reset();
  const bool joins = open_ && gesture.control && cursor_ == steps_.size() && cursor_ > 0 &&
                     steps_.back().gesture == gesture;
  if (joins) {
    Step& last = steps_.back();
    last.after = mirror_.state();
    last.viewafter = currentview();
    bytes_ -= last.bytes;
    last.bytes = sizeof(Step) + last.name.size() + newbytes(last.before, last.after);
    bytes_ += last.bytes;
    // A new version: the recovery file written halfway through the gesture
    // is no longer the document shown.
    last.id = nextid_++;
  } else {
    push(Step{name, gesture, std::move(previous), mirror_.state(), before, currentview(), 0, 0});
  }
  open_ = true;
  changed();
}

void History::checkpoint() {
  if (depth > 0 || !recording_) return;
  DocumentState previous = mirror_.state();
  const DocumentView view = currentview();
  if (!update({"change", view, false})) return;
  const Unkept found = unkept_.value_or(Unkept{"change", view, false});
  unkept_.reset();
  if (!found.recorded) ++unrecorded_;
  push(Step{found.name, {}, std::move(previous), mirror_.state(), found.before, view, 0, 0});
  open_ = false;
  changed();
}

void History::push(Step step) {
  while (steps_.size() > cursor_) {
    bytes_ -= steps_.back().bytes;
    steps_.pop_back();
  }
  step.id = nextid_++;
  step.bytes = sizeof(Step) + step.name.size() + newbytes(step.before, step.after);
  bytes_ += step.bytes;
  steps_.push_back(std::move(step));
  cursor_ = steps_.size();
  while (bytes_ > limit_ && steps_.size() > 1) dropoldest();
}

void History::dropoldest() {
  bytes_ -= steps_.front().bytes;
  baseid_ = steps_.front().id;
  steps_.pop_front();
  --cursor_;
}

std::string History::undoname() const { return canundo() ? steps_[cursor_ - 1].name : ""; }
std::string History::redoname() const { return canredo() ? steps_[cursor_].name : ""; }

void History::undo() {
  checkpoint();
  // Undo would mix a change that no step holds yet with the state it puts back.
  if (unkept_) throw std::bad_alloc();
  if (!canundo()) return;
  const Step& step = steps_[cursor_ - 1];
  restore(step.before, step.viewbefore);
  --cursor_;
  changed();
}

void History::redo() {
  checkpoint();
  if (unkept_) throw std::bad_alloc();
  if (!canredo()) return;
  const Step& step = steps_[cursor_];
  restore(step.after, step.viewafter);
  ++cursor_;
  changed();
}

void History::restore(const DocumentState& state, const DocumentView& view) {
  Restoring restoring;
  struct Flag {
    bool& flag;
    ~Flag() { flag = false; }
  } flag{restoring_};
  restoring_ = true;
  mirror_.restore(state);
  open_ = false;
  if (onrestore) onrestore(view);
}

bool History::modified() const { return unmergedpaint() || !saved_ || !saved_->samefileas(mirror_.state()); }

const DocumentState& History::current() {
  checkpoint();
  if (unkept_) throw std::bad_alloc();
  return mirror_.state();
}

void History::marksaved(const DocumentState& written) {
  saved_ = written;
  changed();
}

void History::forgetsaved() {
  saved_.reset();
  changed();
}

void History::setlimit(std::size_t bytes) {
  limit_ = bytes;
  // Only steps already done can go: an undone one is still to be redone.
  while (bytes_ > limit_ && steps_.size() > 1 && cursor_ > 1) dropoldest();
  changed();
}

void History::changed() const {
  if (onchange) onchange();
}

Change::Change(std::string name, Gesture gesture)
    : name_(std::move(name)),
      gesture_(gesture),
      before_{},
      outermost_(depth == 0),
      exceptions_(std::uncaught_exceptions()) {
  if (outermost_) {
    session.history.checkpoint();
    before_ = currentview();
  }
  ++depth;
}

Change::~Change() noexcept(false) {
  --depth;
  if (!outermost_) return;
  // A change ended by an exception already says why; its step is found by
  // the next capture.
  try {
    session.history.record(name_, gesture_, before_);
  } catch (const std::bad_alloc&) {
    if (std::uncaught_exceptions() == exceptions_) throw;
  }
}

Replacement::Replacement() { ++depth; }

Replacement::~Replacement() {
  if (--depth == 0) session.history.reset();
}
