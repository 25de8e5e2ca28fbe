// Long jobs behind a modal window: the job runs on a thread of its own while
// the window shows how far it has come, with a Cancel button, and the
// windows beneath keep ticking and redrawing. The kit knows nothing of what
// the job does: the caller says in words how far it is and how to stop it.
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "kit/button.h"
#include "kit/label.h"
#include "kit/progress_bar.h"
#include "kit/window.h"

namespace MAS {

// How far a job has come, as the window shows it: a bar of `done` parts of
// `total`, and a line of text ("Frame 37 of 256").
struct ProgressState {
  int done = 0, total = 0;
  std::string text;
};

// Runs `job` on a thread of its own while a modal window titled `title`
// shows how far it is; returns once the job has returned. A job that ends
// within a moment (SetProgressDelay) is waited for without a window, so
// that quick ones do not flash one. `state` is asked on this thread at every tick. `cancel`
// is called on this thread when the user presses Cancel or Escape, or
// closes the program's window (whose own close then goes on as usual), and
// when the window's loop is ended by an exception; the job is expected to
// notice and return soon, and the window stays until it has.
//
// The job must not throw: an exception leaving it ends the program. A job
// that can fail catches its exceptions and hands the failure back through
// its own state. It must touch nothing this thread's widgets read or
// change, Allegro's global state included: the windows beneath keep
// ticking and may paint (when uncovered, or when a window over them
// closes), and the drawing mode and the blender are Allegro's globals.
// Stretching is safe: every stretch holds MAS::AllegroStretchLock
// (kit/pictures/allegro_stretch.h). A dialog must be running: the window
// pops up over it.
void RunWithProgress(const std::string& title, const std::function<void()>& job,
                     const std::function<ProgressState()>& state, const std::function<void()>& cancel);

// How long RunWithProgress waits for a job before it shows the window, in
// milliseconds: 300 unless changed. Tests of long jobs make it 0, so that
// the window shows whatever the machine's speed.
void SetProgressDelay(int milliseconds);

// The window RunWithProgress shows; tests find it on top of the running
// dialogs.
class ProgressWindow : public Window {
 public:
  // `returned` turns true on the job's thread once the job has returned.
  ProgressWindow(const std::string& title, std::function<ProgressState()> state, std::function<void()> cancel,
                 const std::atomic<bool>& returned);

  bool JobReturned() const { return returned_; }
  bool Cancelled() const { return cancelled_; }

  // Closing cancels the job, and is refused until it has returned.
  bool MsgClose() override;
  void MsgTick() override;
  void HandleEvent(Widget& widget, int msg, int value = 0, int extra = 0) override;

  Label text;
  ProgressBar bar;
  Button cancelbutton;

 private:
  // Takes the job's state into the bar and the text.
  void Refresh();
  void Cancel();

  std::function<ProgressState()> state_;
  std::function<void()> cancel_;
  const std::atomic<bool>& returned_;
  bool cancelled_ = false;
};

}  // namespace MAS
