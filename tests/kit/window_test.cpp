#include "kit/window.h"

#include <gtest/gtest.h>

#include "kit/button.h"
#include "kit/edit_box.h"
#include "popup_session.h"

namespace {

using MAS::Window;

class WindowTest : public PopupSession {};

// A window that counts the kit's questions and answers them as told.
class CountingWindow : public Window {
 public:
  bool MsgClose() override {
    Window::MsgClose();
    ++close_asks;
    return refusals-- <= 0;
  }
  void UpdateSize() override {
    Window::UpdateSize();
    ++size_updates;
  }
  int close_asks = 0;
  int refusals = 0;
  int size_updates = 0;
};

class FixedWindow : public CountingWindow {
 public:
  FixedWindow() { ClearFlag(MAS::W_RESIZABLE); }
};

TEST_F(WindowTest, ClientAreaLiesInsideTheFrame) {
  Window w;
  w.SetClientSize(200, 100);
  EXPECT_EQ(w.w(), 210);
  EXPECT_EQ(w.h(), 125);
  EXPECT_EQ(w.ClientLeft(), 5);
  EXPECT_EQ(w.ClientTop(), 20);
  EXPECT_TRUE(w.HasFlag(MAS::W_RESIZABLE));
}

TEST_F(WindowTest, DraggingTheTitleBarMovesTheWindowAndRepaintsWhereItWas) {
  Window w;
  w.SetTitle("Drag me");
  w.SetClientSize(200, 100);
  PopupFromRoot([&] { w.Popup(&root_, 100, 100); });
  script().Wait(2).Call([&] {
    EXPECT_TRUE(ShowsTitle(250, 108));
    EXPECT_TRUE(ShowsBack(99, 99));
  });
  // In two equal steps: after the first the window has moved with the
  // pointer, and the second must still count as a move.
  script().Drag(250, 108, 350, 208, 2).Wait(1).Call([&] {
    EXPECT_EQ(w.x(), 200);
    EXPECT_EQ(w.y(), 200);
    EXPECT_TRUE(ShowsBack(120, 110));  // the old title bar
    EXPECT_TRUE(ShowsTitle(350, 208));
  });
  script().Key(KEY_ESC);
  Run();
  EXPECT_TRUE(ShowsBack(350, 208));
}

// The pointer shows what a held press does: moving by the title bar,
// sizing by the corner, and the arrow again once released.
TEST_F(WindowTest, HoldingTheTitleOrTheCornerShowsTheMoveOrTheSizeCursor) {
  Window w;
  w.SetClientSize(200, 100);
  PopupFromRoot([&] { w.Popup(&root_, 100, 100); });
  script().Move(250, 108).Press().Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_MOVE); });
  script().Release().Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_NORMAL); });
  script().Move(305, 220).Press().Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_SIZE); });
  script().Release().Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_NORMAL); });
  script().Key(KEY_ESC);
  Run();
}

// The pointer shows what lies under it on the dialog on top, from the tick
// a popup opens or closes, not only once it moves onto another widget: a
// text cursor left by the root's field is no cursor of the window over it,
// and the window's field leaves none behind once the window is gone.
TEST_F(WindowTest, ThePointerShowsWhatLiesUnderItAsPopupsOpenAndClose) {
  MAS::EditBox field, windowfield;
  field.Setup(250, 180, 100, 40, 0, 0, "");
  root_.Add(field);
  Window w;
  w.SetClientSize(300, 200);
  windowfield.Setup(150, 160, 100, 30, 0, 0, "");  // at (355, 280) on the screen
  w.Add(windowfield);
  script().Move(300, 200).Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_TEXT); });
  script().Call([&] { w.Popup(&root_, 200, 100); });
  script().Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_NORMAL); });
  script().Key(KEY_ESC);
  script().Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_TEXT); });
  script().Move(400, 295).Wait(1).Call([&] { w.Popup(&root_, 200, 100); });
  script().Wait(1).Call([&] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_TEXT); });
  script().Key(KEY_ESC);
  script().Wait(1).Call([&] {
    EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_NORMAL);
    root_.Close();
  });
  Run();
}

// Only the window on top shows where the keys go: the root's focused button
// loses its ring while a window runs over it, and has it back afterwards.
TEST_F(WindowTest, OnlyTheWindowOnTopShowsAFocusRing) {
  MAS::Button below, inside;
  below.Setup(20, 400, 80, 25, 0, 0, "Below");
  root_.Add(below);
  Window w;
  w.SetClientSize(200, 100);
  inside.Setup(10, 10, 80, 25, 0, 0, "Inside");
  w.Add(inside);
  const MAS::Color ring = MAS::TheSkin().select;
  // A ring lies one pixel inside a button's border.
  const int inside_x = 100 + Window::kBorder + 10 + 1, inside_y = 100 + Window::kTitleHeight + 10 + 1;
  script().Wait(1).Call([&] { EXPECT_TRUE(ShowsColor(21, 401, ring)); });
  PopupFromRoot([&] { w.Popup(&root_, 100, 100); });
  script().Wait(1).Call([&] {
    EXPECT_TRUE(ShowsColor(inside_x, inside_y, ring));
    EXPECT_FALSE(ShowsColor(21, 401, ring));
  });
  script().Key(KEY_ESC);
  Run();
  EXPECT_TRUE(ShowsColor(21, 401, ring));
}

TEST_F(WindowTest, UnplacedWindowIsCentredAndPlacedOneKeepsItsPlace) {
  Window unplaced, placed;
  unplaced.SetClientSize(200, 100);
  placed.SetClientSize(200, 100);
  placed.Place(30, 40);
  PopupFromRoot([&] {
    unplaced.Popup(&root_);
    placed.Popup(&root_);
  });
  script().Key(KEY_ESC).Key(KEY_ESC);
  Run();
  EXPECT_EQ(unplaced.x(), (640 - 210) / 2);
  EXPECT_EQ(unplaced.y(), (480 - 125) / 2);
  EXPECT_EQ(placed.x(), 30);
  EXPECT_EQ(placed.y(), 40);
}

// The close box of a 210 x 125 window at (100, 100) spans x 291..304, y 103..116.
struct CloseBoxCase {
  const char* name;
  int release_x, release_y;
  int refusals;
  bool closes;
  int close_asks;
};

class CloseBoxTest : public WindowTest, public ::testing::WithParamInterface<CloseBoxCase> {};

TEST_P(CloseBoxTest, PressAndReleaseOnTheBoxAsksToClose) {
  const CloseBoxCase& c = GetParam();
  CountingWindow w;
  w.SetClientSize(200, 100);
  w.refusals = c.refusals;
  int asks = -1;
  PopupFromRoot([&] { w.Popup(&root_, 100, 100); });
  script().Move(297, 109).Press().Move(c.release_x, c.release_y).Release();
  if (!c.closes) {
    script().Wait(1).Call([&] {
      EXPECT_TRUE(w.Running());
      asks = w.close_asks;
      w.refusals = 0;
    });
    script().Key(KEY_ESC);
  }
  Run();  // a window left open runs the script out
  if (c.closes) asks = w.close_asks;
  EXPECT_EQ(asks, c.close_asks);
}

INSTANTIATE_TEST_SUITE_P(Cases, CloseBoxTest,
                         ::testing::Values(CloseBoxCase{"Closes", 297, 109, 0, true, 1},
                                           CloseBoxCase{"MsgCloseRefuses", 297, 109, 1, false, 1},
                                           CloseBoxCase{"ReleasedOutside", 250, 109, 0, false, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(WindowTest, CornerResizesDownToTheMinimumAndUpdatesTheSize) {
  CountingWindow w;
  w.SetClientSize(200, 100);
  w.SetMinSize(150, 90);
  PopupFromRoot([&] { w.Popup(&root_, 100, 100); });
  script().Drag(308, 223, 358, 253).Call([&] {
    EXPECT_EQ(w.w(), 260);
    EXPECT_EQ(w.h(), 155);
    w.size_updates = 0;
  });
  script().Drag(358, 253, 0, 0).Call([&] {
    EXPECT_EQ(w.w(), 150);
    EXPECT_EQ(w.h(), 90);
    EXPECT_GT(w.size_updates, 0);
    EXPECT_TRUE(ShowsBack(300, 200));  // left uncovered by the shrink
  });
  script().Key(KEY_ESC);
  Run();
}

TEST_F(WindowTest, WindowWithoutResizableFlagKeepsItsSize) {
  FixedWindow w;
  w.SetClientSize(200, 100);
  PopupFromRoot([&] { w.Popup(&root_, 100, 100); });
  script().Drag(308, 223, 358, 253).Key(KEY_ESC);
  Run();
  EXPECT_EQ(w.w(), 210);
  EXPECT_EQ(w.h(), 125);
  EXPECT_EQ(w.x(), 100);
  EXPECT_EQ(w.y(), 100);
}

TEST_F(WindowTest, ClosingTheProgramWindowClosesEveryPopup) {
  Window outer, inner;
  bool both_returned = false;
  PopupFromRoot([&] {
    outer.Popup(&root_, 10, 10);
    both_returned = true;
  });
  script().Call([&] { inner.Popup(&outer, 50, 50); }).CloseWindow();
  root_.Execute();
  EXPECT_TRUE(both_returned);
}

// A child that pops up another window from its press, as a button's
// handler would, while the root keeps ticking underneath.
class Opener : public MAS::Widget {
 public:
  void MsgLPress() override { Notify(MAS::EV_ACTIVATE); }
};

class OpeningWindow : public Window {
 public:
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override {
    Window::HandleEvent(widget, msg, value, extra);
    if (&widget == &opener && msg == MAS::EV_ACTIVATE) nested_result = nested.Popup(this, 300, 300);
  }
  Opener opener;
  Window nested;
  int nested_result = -1;
};

TEST_F(WindowTest, NestedPopupsKeepTheRootTicking) {
  OpeningWindow w;
  w.SetClientSize(200, 100);
  w.opener.Setup(10, 10, 50, 20);
  w.Add(w.opener);
  int ticks_before = 0;
  PopupFromRoot([&] { w.Popup(&root_, 100, 100); });
  script().Click(120, 135).Wait(1).Call([&] {
    EXPECT_TRUE(w.nested.Running());
    ticks_before = backdrop_.ticks;
  });
  script().Wait(10).Call([&] { EXPECT_GE(backdrop_.ticks - ticks_before, 10); });
  script().Key(KEY_ESC).Wait(1).Call([&] {
    EXPECT_FALSE(w.nested.Running());
    EXPECT_TRUE(w.Running());
  });
  script().Key(KEY_ESC);
  Run();
  EXPECT_EQ(w.nested_result, 0);
  EXPECT_FALSE(w.Running());
}

// Escape ends the popup while the title bar is held: the release never
// comes, yet the move cursor must go and the next popup must not drag.
TEST_F(WindowTest, PopupClosedMidDragLeavesNoDragForTheNextOne) {
  Window w;
  w.SetClientSize(200, 100);
  int cursor_between = 0;
  int x_between = 0, y_between = 0;
  PopupFromRoot([&] {
    w.Popup(&root_, 100, 100);
    cursor_between = driver().ShownCursor();
    x_between = w.x();
    y_between = w.y();
    script().Release().Move(200, 180).Move(220, 200).Key(KEY_ESC);
    w.Popup(&root_);
  });
  script().Move(250, 108).Press().Move(260, 118).Key(KEY_ESC);
  Run();
  EXPECT_EQ(cursor_between, MAS::MOUSE_NORMAL);
  EXPECT_EQ(x_between, 110);
  EXPECT_EQ(w.x(), x_between);
  EXPECT_EQ(w.y(), y_between);
}

}  // namespace
