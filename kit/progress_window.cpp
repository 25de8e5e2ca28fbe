#include "kit/progress_window.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "kit/loop.h"
#include "kit/skin.h"

namespace MAS {

namespace {

// A job done within this long shows no window: a flash of one is noise.
std::chrono::milliseconds delay{300};

constexpr int kMargin = 10;
constexpr int kBarWidth = 280;
constexpr int kBarHeight = 16;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 22;

}  // namespace

ProgressWindow::ProgressWindow(const std::string& title, std::function<ProgressState()> state,
                               std::function<void()> cancel, const std::atomic<bool>& returned)
    : state_(std::move(state)), cancel_(std::move(cancel)), returned_(returned) {
  SetTitle(title.c_str());
  ClearFlag(W_RESIZABLE);
  const int line = skin().font.Height();
  text.Setup(kMargin, kMargin, 0, 0, 0, 0, "");
  bar.Setup(kMargin, kMargin + line + 6, kBarWidth, kBarHeight);
  const int button_y = bar.y() + kBarHeight + kMargin;
  cancelbutton.Setup(kMargin + (kBarWidth - kButtonWidth) / 2, button_y, kButtonWidth, kButtonHeight, 0, 0, "Cancel");
  Add(text);
  Add(bar);
  Add(cancelbutton);
  SetClientSize(kBarWidth + 2 * kMargin, button_y + kButtonHeight + kMargin);
  Refresh();
}

bool ProgressWindow::MsgClose() {
  if (returned_) return Window::MsgClose();
  Cancel();
  return false;
}

void ProgressWindow::MsgTick() {
  Window::MsgTick();
  Refresh();
  if (returned_) Close();
}

void ProgressWindow::HandleEvent(Widget& widget, int msg, int value, int extra) {
  Window::HandleEvent(widget, msg, value, extra);
  if (msg == EV_ACTIVATE && &widget == &cancelbutton) Cancel();
}

void ProgressWindow::Refresh() {
  const ProgressState now = state_();
  bar.SetProgress(now.done, now.total);
  if (now.text != text.GetText()) text.SetText(now.text.c_str());
}

// Once: the button stays pressed in, as it were, while the job winds down.
void ProgressWindow::Cancel() {
  if (cancelled_) return;
  cancelled_ = true;
  cancel_();
  cancelbutton.Disable();
}

void SetProgressDelay(int milliseconds) { delay = std::chrono::milliseconds(milliseconds); }

void RunWithProgress(const std::string& title, const std::function<void()>& job,
                     const std::function<ProgressState()>& state, const std::function<void()>& cancel) {
  std::mutex mutex;
  std::condition_variable ended;
  std::atomic<bool> returned{false};
  std::thread worker;
  try {
    worker = std::thread([&] {
      job();
      std::lock_guard<std::mutex> lock(mutex);
      returned = true;
      ended.notify_all();
    });
  } catch (const std::exception&) {
    // No thread to be had (the system is short of them or of memory): the
    // job still runs, only without a window.
    job();
    return;
  }
  // The job uses the caller's state: whatever ends this function (a test's
  // script running out unwinds through the window's loop), it waits for the
  // job, asking it to stop first when it is still going.
  struct Join {
    std::thread& worker;
    const std::atomic<bool>& returned;
    const std::function<void()>& cancel;
    ~Join() {
      if (!returned) cancel();
      worker.join();
    }
  } join{worker, returned, cancel};
  {
    std::unique_lock<std::mutex> lock(mutex);
    if (ended.wait_for(lock, delay, [&] { return returned.load(); })) return;
  }
  ProgressWindow window(title, state, cancel, returned);
  const std::vector<Dialog*>& running = Loop::Stack();
  window.Popup(running.empty() ? nullptr : running.back());
}

}  // namespace MAS
