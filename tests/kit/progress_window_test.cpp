// A job behind the progress window: the window waits a moment before it
// shows, shows the job's state at every tick, turns Cancel, Escape, its
// close box and the program's close button into the caller's cancel, and
// closes once the job has returned, whatever stopped it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "kit/loop.h"
#include "kit/progress_window.h"
#include "popup_session.h"
#include "rgb.h"
#include "tests/allocation_faults.h"

namespace {

using MAS::ProgressState;
using MAS::ProgressWindow;

// A job that runs until the test or a cancel lets it go.
class HeldJob {
 public:
  void operator()() {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait(lock, [this] { return let_go_; });
  }
  void LetGo() {
    std::lock_guard<std::mutex> lock(mutex_);
    let_go_ = true;
    released_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool let_go_ = false;
};

ProgressWindow* ShownWindow() {
  const auto& stack = MAS::Loop::Stack();
  return stack.empty() ? nullptr : dynamic_cast<ProgressWindow*>(stack.back());
}

class ProgressWindowTest : public PopupSession {
 protected:
  // Runs the held job behind the window from the root's loop; the steps
  // queued after this call are played to the window.
  void RunJob() {
    PopupFromRoot([this] {
      MAS::RunWithProgress(
          "Export", [this] { job_(); }, [this] { return state_; },
          [this] {
            ++cancels_;
            job_.LetGo();
          });
      returned_ = true;
    });
  }
  // Ticks once the window has seen the job return: it closes at that tick.
  void AwaitJobReturn() {
    script().Call([] {
      ProgressWindow* window = ShownWindow();
      ASSERT_NE(window, nullptr);
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (!window->JobReturned() && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    script().Wait(1);
  }

  HeldJob job_;
  ProgressState state_{0, 10, "Frame 1 of 10"};
  int cancels_ = 0;
  bool returned_ = false;
};

TEST_F(ProgressWindowTest, AQuickJobShowsNoWindow) {
  bool ran = false;
  PopupFromRoot([&] {
    MAS::RunWithProgress(
        "Export", [&] { ran = true; }, [] { return ProgressState{}; }, [this] { ++cancels_; });
    EXPECT_EQ(ShownWindow(), nullptr);
  });
  Run();
  EXPECT_TRUE(ran);
  EXPECT_EQ(cancels_, 0);
}

// The bar's inside is 278 pixels wide, from x 1: filled in the select
// colour up to done/total of it, the field's colour after.
TEST_F(ProgressWindowTest, TheBarAndTheTextFollowTheJobsState) {
  struct Case {
    int done, total;
    int filled;  // pixels of the inside
  } cases[] = {{0, 10, 0}, {5, 10, 139}, {37, 256, 40}, {10, 10, 278}, {0, 0, 0}};
  RunJob();
  for (const Case& c : cases) {
    script().Call([this, c] { state_ = {c.done, c.total, "Frame " + std::to_string(c.done)}; }).Wait(1);
    script().Call([this, c] {
      SCOPED_TRACE(testing::Message() << c.done << " of " << c.total);
      ProgressWindow* window = ShownWindow();
      ASSERT_NE(window, nullptr);
      EXPECT_EQ(window->text.GetText(), "Frame " + std::to_string(c.done));
      const int x = window->ScreenX(window->bar), y = window->ScreenY(window->bar) + window->bar.h() / 2;
      const Rgb shown_select = Of(MAS::TheSkin().select), field = Of(MAS::TheSkin().field);
      if (c.filled > 0) {
        EXPECT_EQ(PixelAt(driver().Shown(), x + 1, y), shown_select);
        EXPECT_EQ(PixelAt(driver().Shown(), x + c.filled, y), shown_select);
      }
      if (c.filled < 278) {
        EXPECT_EQ(PixelAt(driver().Shown(), x + c.filled + 1, y), field);
        EXPECT_EQ(PixelAt(driver().Shown(), x + 278, y), field);
      }
      // Sunken: dark above and to the left, light below and to the right.
      EXPECT_EQ(PixelAt(driver().Shown(), x, y), Of(MAS::TheSkin().shadow));
      EXPECT_EQ(PixelAt(driver().Shown(), x + 279, y), Of(MAS::TheSkin().light));
    });
  }
  script().Call([this] { job_.LetGo(); });
  AwaitJobReturn();
  Run();
  EXPECT_TRUE(returned_);
  EXPECT_EQ(cancels_, 0);
}

// Counts how often it is drawn.
class DrawCounter : public MAS::Widget {
 public:
  void Draw(MAS::Bitmap& canvas) override {
    ++draws;
    canvas.Clear(skin().face);
  }
  int draws = 0;
};

// The bar changes at every tick; what lies wholly beneath the window is not
// drawn again for it (the editor's canvas, there, would be composed anew at
// every tick), while what the window leaves uncovered is drawn as before.
TEST_F(ProgressWindowTest, TheBarMovingRepaintsNothingBeneathTheWindow) {
  DrawCounter beneath, beside;
  beneath.Setup(0, 0, 640, 480);
  beside.Setup(0, 0, 20, 20);
  root_.Add(beneath);
  root_.Add(beside);
  RunJob();
  int draws_before = 0;
  script().Call([&] {
    draws_before = beneath.draws;
    beside.Redraw();
  });
  for (int done = 1; done <= 5; ++done) script().Call([this, done] { state_.done = done; }).Wait(1);
  script().Call([&] {
    EXPECT_EQ(beneath.draws, draws_before + 1) << "drawn for the corner beside the window only";
    EXPECT_EQ(ShownWindow()->bar.Done(), 5);
    job_.LetGo();
  });
  AwaitJobReturn();
  Run();
}

// Every way of closing asks the job to stop, once, and the window stays
// until the job has returned: here the job goes on until the test lets it
// go.
struct Closing {
  const char* name;
  // Queues the steps that close the window, from a tick of it.
  void (*close)(MAS::Script& script, ProgressWindow& window);
};

class ProgressWindowClosingTest : public ProgressWindowTest, public ::testing::WithParamInterface<Closing> {};

void Press(MAS::Script& script, const MAS::Dialog& d, const MAS::Widget& w) {
  script.Click(d.ScreenX(w) + w.w() / 2, d.ScreenY(w) + w.h() / 2);
}

TEST_P(ProgressWindowClosingTest, CancelsTheJobAndClosesOnceItReturns) {
  const Closing& c = GetParam();
  PopupFromRoot([this] {
    MAS::RunWithProgress(
        "Export", [this] { job_(); }, [this] { return state_; }, [this] { ++cancels_; });
    returned_ = true;
  });
  script().Call([this, c] {
    ProgressWindow* window = ShownWindow();
    ASSERT_NE(window, nullptr);
    c.close(script(), *window);
    script().Wait(2).Call([this] {
      ProgressWindow* still = ShownWindow();
      ASSERT_NE(still, nullptr) << "closed before the job returned";
      EXPECT_TRUE(still->cancelbutton.Disabled());
      EXPECT_EQ(cancels_, 1);
    });
    script().Key(KEY_ESC, 27).Wait(1).Call([this] {
      EXPECT_EQ(cancels_, 1);
      job_.LetGo();
    });
    AwaitJobReturn();
  });
  Run();
  EXPECT_TRUE(returned_);
  EXPECT_EQ(cancels_, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ProgressWindowClosingTest,
    ::testing::Values(
        Closing{"Cancel", [](MAS::Script& s, ProgressWindow& w) { Press(s, w, w.cancelbutton); }},
        Closing{"Escape", [](MAS::Script& s, ProgressWindow&) { s.Key(KEY_ESC, 27); }},
        Closing{"SpaceOnTheFocusedCancel", [](MAS::Script& s, ProgressWindow&) { s.Key(KEY_SPACE, ' '); }},
        Closing{"ItsCloseBox",
                [](MAS::Script& s, ProgressWindow& w) {
                  s.Move(w.x() + w.w() - 12, w.y() + 10).Press().Release();
                }},
        Closing{"TheProgramsCloseButton", [](MAS::Script& s, ProgressWindow&) { s.CloseWindow(); }}),
    [](const auto& info) { return info.param.name; });

// A thread cannot start without memory for its state: the job runs on the
// caller's thread, without a window, rather than the failure escaping
// between what the caller set up and what it undoes afterwards.
TEST_F(ProgressWindowTest, WithoutMemoryForItsThreadTheJobRunsOnTheCallersThread) {
  bool ran = false;
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id where;
  {
    ThisThreadOutOfMemory fault(0);
    MAS::RunWithProgress(
        "Job",
        [&] {
          ran = true;
          where = std::this_thread::get_id();
        },
        [] { return ProgressState{}; }, [] {});
  }
  EXPECT_TRUE(ran);
  EXPECT_EQ(where, caller);
}

}  // namespace
