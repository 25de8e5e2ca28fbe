/*
 * Runs dialogs on scripted input and checks how their loop hands out ticks, drawing, mouse, keys
 * and focus, how popups nest, and what happens when widgets vanish or handlers throw. Steps are
 * queued before Execute or Popup and played by whichever loop is running, the topmost one when
 * popups are open. A Call step runs inside that loop and may queue further steps or open a popup,
 * which blocks it until the popup ends. Execute throws when the steps run out, so apart from the
 * test of just that, a script must lead to the dialog closing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/button.h"
#include "kit/dialog.h"
#include "kit/edit_box.h"
#include "kit/list_box.h"
#include "kit/loop.h"
#include "kit/menu.h"
#include "kit/message_box.h"
#include "kit/slider.h"
#include "kit_session.h"

namespace {

using MAS::Dialog;
using MAS::Widget;

// A widget that counts what the kit does to it.
class Probe : public Widget {
 public:
  int ticks = 0, draws = 0, presses = 0, releases = 0, moves = 0;
  int last_w = 0, last_h = 0;
  void MsgTick() override { ++ticks; }
  // Notes the size of the bitmap it was given and fills it with a green of 200, the value the
  // tests look for on the screen.
  void Draw(MAS::Bitmap& b) override {
    ++draws;
    last_w = b.w();
    last_h = b.h();
    b.Clear(MAS::Color(10, 200, 30));
  }
  void MsgLPress() override { ++presses; }
  void MsgLRelease() override { ++releases; }
  void MsgMousemove(MAS::Point) override { ++moves; }
  // Sends the event a button sends when clicked, so a test can trigger it without mouse or keys.
  void Activate() { Notify(MAS::EV_ACTIVATE); }
};

// The sender is kept as a bare pointer and may outlive its widget, so it is good for comparing
// addresses and must not be followed.
struct Event {
  Widget* sender;
  int msg;
};

class Recorder : public Dialog {
 public:
  std::vector<Event> events;
  void HandleEvent(Widget& w, int msg, int value, int extra) override {
    // The base class goes first, so the dialog has dealt with the event by the time it is
    // recorded.
    Dialog::HandleEvent(w, msg, value, extra);
    events.push_back({&w, msg});
  }
  int Count(Widget& w, int msg) const {
    int n = 0;
    // The comparison adds 1 for an event that matches both sender and message, and 0 otherwise.
    for (const Event& e : events) n += e.sender == &w && e.msg == msg;
    return n;
  }
};

class DialogTest : public KitSession {};

TEST_F(DialogTest, ScriptRunningOutFailsInsteadOfHanging) {
  Dialog d;
  EXPECT_THROW(d.Execute(), MAS::ScriptExhausted);
}

TEST_F(DialogTest, EveryWidgetTicksHiddenOnesToo) {
  Dialog d;
  Probe shown, hidden;
  shown.Setup(0, 0, 10, 10);
  hidden.Setup(20, 0, 10, 10);
  hidden.Hide();
  d.Add(shown);
  d.Add(hidden);
  script().Wait(5).CloseWindow();
  d.Execute();
  // Five ticks come from Wait(5) and one more from the round that closes the window.
  EXPECT_EQ(shown.ticks, 6);
  EXPECT_EQ(hidden.ticks, 6);
  EXPECT_EQ(hidden.draws, 0);
}

TEST_F(DialogTest, RedrawGivesABitmapOfTheWidgetsSizeOnce) {
  Dialog d;
  Probe p;
  p.Setup(100, 50, 40, 30);
  d.Add(p);
  // The waits on both sides of Redraw leave idle ticks in which a widget that drew itself
  // needlessly would raise the count above 2.
  script().Wait(3).Call([&] { p.Redraw(); }).Wait(2).CloseWindow();
  d.Execute();
  EXPECT_EQ(p.draws, 2);  // the first show and the one Redraw
  EXPECT_EQ(p.last_w, 40);
  EXPECT_EQ(p.last_h, 30);
  EXPECT_EQ(ShownG(100, 50), 200);
  // The widget covers x 100 to 139 and y 50 to 79, so this is its last pixel and 140, 80 is just
  // outside.
  EXPECT_EQ(ShownG(139, 79), 200);
  EXPECT_NE(ShownG(140, 80), 200);
}

TEST_F(DialogTest, ExitFlaggedActivationClosesUnlessMsgCloseRefuses) {
  // D_EXIT asks MsgClose before it closes the dialog. The first activation is refused and the
  // dialog runs on; the second, with allow set, ends it, which is why no CloseWindow is needed.
  struct Stubborn : Recorder {
    bool allow = false;
    bool MsgClose() override { return allow; }
  } d;
  Probe exit;
  exit.Setup(0, 0, 10, 10, 0, D_EXIT);
  d.Add(exit);
  script().Call([&] { exit.Activate(); }).Call([&] {
    EXPECT_TRUE(d.Running());
    d.allow = true;
    exit.Activate();
  });
  d.Execute();
  EXPECT_FALSE(d.Running());
}

TEST_F(DialogTest, PressGoesToTopmostWidgetAndStaysCapturedOutsideIt) {
  Dialog d;
  Probe under, over;
  under.Setup(0, 0, 100, 100);
  over.Setup(10, 10, 20, 20);
  d.Add(under);
  d.Add(over);
  // Both widgets contain 15, 15, and over is on top because it was added later. It also gets the
  // release at 300, 300, far outside it, since it took the press.
  script().Move(15, 15).Press().Move(300, 300).Release().CloseWindow();
  d.Execute();
  EXPECT_EQ(over.presses, 1);
  EXPECT_EQ(over.releases, 1);
  EXPECT_EQ(under.presses, 0);
}

TEST_F(DialogTest, DisabledWidgetsGetNoPressAndNoMouse) {
  Recorder d;
  Probe p;
  p.Setup(0, 0, 50, 50);
  p.Disable();
  d.Add(p);
  script().Move(10, 10).Press().Release().CloseWindow();
  d.Execute();
  EXPECT_EQ(p.presses, 0);
  EXPECT_EQ(d.Count(p, MAS::EV_GOTMOUSE), 0);
}

TEST_F(DialogTest, PointerEnteringAWidgetReportsGotMouse) {
  Recorder d;
  Probe a, b;
  a.Setup(0, 0, 50, 50);
  b.Setup(60, 0, 50, 50);
  d.Add(a);
  d.Add(b);
  // The second move stays inside a and must not report it again. The third goes to b, which also
  // makes a report that it lost the mouse.
  script().Move(10, 10).Move(20, 20).Move(70, 10).CloseWindow();
  d.Execute();
  EXPECT_EQ(d.Count(a, MAS::EV_GOTMOUSE), 1);
  EXPECT_EQ(d.Count(b, MAS::EV_GOTMOUSE), 1);
  EXPECT_EQ(d.Count(a, MAS::EV_LOSTMOUSE), 1);
}

// A press held on one widget keeps the pointer to it: another widget it
// passes over lights up only once the press ends over it.
TEST_F(DialogTest, WhileAPressIsHeldNoOtherWidgetGetsTheMouse) {
  Recorder d;
  Probe held, passed;
  held.Setup(0, 0, 50, 50);
  passed.Setup(60, 0, 50, 50);
  d.Add(held);
  d.Add(passed);
  // Both 70, 10 and 80, 20 lie on passed, yet no event may come from either widget until the
  // button is released there.
  script().Move(10, 10).Press().Move(70, 10).Move(80, 20).Call([&] {
    EXPECT_EQ(d.Count(passed, MAS::EV_GOTMOUSE), 0);
    EXPECT_EQ(d.Count(held, MAS::EV_LOSTMOUSE), 0);
  });
  script().Release().Call([&] {
    EXPECT_EQ(d.Count(passed, MAS::EV_GOTMOUSE), 1);
    EXPECT_EQ(d.Count(held, MAS::EV_LOSTMOUSE), 1);
  });
  script().CloseWindow();
  d.Execute();
}

TEST_F(DialogTest, AWidgetDestroyedWithTheFocusReportsNothing) {
  Recorder d;
  {
    struct Focusable : Probe {
      bool MsgWantfocus() override { return true; }
    } field;
    field.Setup(0, 0, 50, 50);
    d.Add(field);
    d.SetFocus(&field);
    // Clearing after SetFocus leaves room for events caused by the destruction alone. The inner
    // block destroys the field while the dialog still lives.
    d.events.clear();
  }
  EXPECT_TRUE(d.events.empty());
  EXPECT_EQ(d.Focus(), nullptr);
  EXPECT_TRUE(d.Children().empty());
}

TEST_F(DialogTest, PopupRunsNestedWhileTheParentKeepsTicking) {
  Dialog root, popup;
  Probe root_probe, popup_probe;
  root_probe.Setup(0, 0, 10, 10);
  root.Add(root_probe);
  popup.Setup(0, 0, 100, 100);
  popup_probe.Setup(0, 0, 10, 10);
  popup.Add(popup_probe);
  int ticks_before = 0;
  script()
      .Call([&] {
        ticks_before = root_probe.ticks;
        // The popup's steps must be queued before Popup, which does not return until one of them
        // has closed it. The last CloseWindow is for the root.
        script().Wait(4).Call([&] { popup.Close(); }).CloseWindow();
        popup.Popup(&root);
        // Four waits and the round of the closing Call make five ticks, for the root's widget as
        // well as for the popup's.
        EXPECT_EQ(root_probe.ticks, ticks_before + 5);
        EXPECT_EQ(popup_probe.ticks, 5);
      });
  root.Execute();
  EXPECT_FALSE(popup.Running());
}

TEST_F(DialogTest, CloseButtonClosesEveryRunningDialogTopFirst) {
  std::vector<const char*> order;
  struct Named : Dialog {
    std::vector<const char*>* order;
    const char* name;
    bool MsgClose() override {
      order->push_back(name);
      return true;
    }
  } root, popup;
  root.order = popup.order = &order;
  root.name = "root";
  popup.name = "popup";
  popup.Setup(0, 0, 50, 50);
  script().Call([&] {
    // A single CloseWindow has to end both loops. MsgClose notes who is asked and agrees, so the
    // vector gives the order.
    script().CloseWindow();
    popup.Popup(&root);
  });
  root.Execute();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_STREQ(order[0], "popup");
  EXPECT_STREQ(order[1], "root");
}

TEST_F(DialogTest, HidingAWidgetRepaintsWhatLiesBeneath) {
  struct Solid : Widget {
    MAS::Color c;
    void Draw(MAS::Bitmap& b) override { b.Clear(c); }
  } back, front;
  back.c = MAS::Color(0, 0, 255);
  front.c = MAS::Color(255, 0, 0);
  Dialog d;
  back.Setup(0, 0, 200, 200);
  front.Setup(50, 50, 20, 20);
  d.Add(back);
  d.Add(front);
  script().Wait(2).Call([&] {
    // Red first proves that front was drawn; blue after Hide proves that back was painted again in
    // that place.
    EXPECT_EQ(ShownR(55, 55), 255);
    front.Hide();
  }).Wait(1).CloseWindow();
  d.Execute();
  EXPECT_EQ(ShownR(55, 55), 0);
  EXPECT_EQ(ShownB(55, 55), 255);
}

TEST_F(DialogTest, RemovedDefaultButtonIsNotPressedByEnter) {
  Dialog root;
  Recorder popup;
  Probe ok;
  popup.Setup(0, 0, 100, 100);
  ok.Setup(0, 0, 10, 10);
  popup.Add(ok);
  popup.SetDefault(&ok);
  script().Call([&] {
    // The button is removed by a step of the popup's own loop, between SetDefault and Enter. The
    // dialog must forget its default there, or Enter would still activate a widget it no longer
    // holds.
    script().Call([&] { popup.Remove(ok); }).Key(KEY_ENTER, '\r').Call([&] { popup.Close(); }).CloseWindow();
    popup.Popup(&root);
  });
  root.Execute();
  EXPECT_EQ(popup.Count(ok, MAS::EV_ACTIVATE), 0);
}

// Handlers may take widgets away in the middle of the loop's rounds; what
// is gone gets nothing more (a destroyed one would be used after free).
TEST_F(DialogTest, WidgetsTakenAwayByATickHandlerAreNotTickedAfterwards) {
  // Counts in an int outside the widget, because the widget itself is deleted before the count is
  // read.
  struct Counted : Widget {
    int* ticks;
    void MsgTick() override { ++*ticks; }
  };
  struct Remover : Widget {
    Widget* remove = nullptr;
    Widget* destroy = nullptr;
    // Both pointers are cleared after use, so this happens in one tick; a second delete of the
    // same widget would be undefined. Deleting null does nothing.
    void MsgTick() override {
      if (remove) GetParent()->Remove(*remove);
      delete destroy;
      remove = destroy = nullptr;
    }
  } remover;
  Probe removed;
  int destroyed_ticks = 0;
  auto* destroyed = new Counted;
  destroyed->ticks = &destroyed_ticks;
  Dialog d;
  // The remover is added first and so ticks before its two victims. They vanish in the middle of a
  // round in which they have yet to be ticked.
  d.Add(remover);
  d.Add(removed);
  d.Add(*destroyed);
  script().Wait(1).Call([&] {
    remover.remove = &removed;
    remover.destroy = destroyed;
  }).Wait(2).CloseWindow();
  d.Execute();
  // The one tick is that of Wait(1), before the remover was given its orders.
  EXPECT_EQ(removed.ticks, 1);
  EXPECT_EQ(destroyed_ticks, 1);
}

TEST_F(DialogTest, AWidgetRemovedByItsGotMouseHandlerGetsNoMouseMove) {
  struct Remover : Dialog {
    void HandleEvent(Widget& w, int msg, int value, int extra) override {
      Dialog::HandleEvent(w, msg, value, extra);
      // The removal happens while the dialog is still handling the move that caused the event. The
      // same move must not go on to the widget, so its moves stay at 0. The widget itself lives
      // on, and its counters can be read.
      if (msg == MAS::EV_GOTMOUSE) Remove(w);
    }
  } d;
  Probe p;
  p.Setup(0, 0, 50, 50);
  d.Add(p);
  script().Move(10, 10).Move(20, 20).Press().Release().CloseWindow();
  d.Execute();
  EXPECT_EQ(p.moves, 0);
  EXPECT_EQ(p.presses, 0);
}

// A window popped up again starts as new: clicking OK the first time moved
// the focus to the button, and the name typed the second time must still
// reach the field.
TEST_F(DialogTest, EachPopupStartsWithTheFocusOnTheFirstFocusableWidget) {
  Dialog root, popup;
  MAS::EditBox name;
  MAS::Button ok;
  popup.Setup(100, 100, 200, 100);
  name.Setup(10, 10, 150, 20, 0, 0, "");
  ok.Setup(10, 50, 60, 20, 0, D_EXIT, "OK");
  popup.Add(name);
  popup.Add(ok);
  script().Call([&] {
    // On the screen the OK button covers 110 to 169 by 150 to 169, so this click hits it, takes
    // the focus from the field and closes the popup through D_EXIT.
    script().Click(140, 160);
    popup.Popup(&root);
    script().Type("abc").Call([&] { popup.Close(); }).CloseWindow();
    popup.Popup(&root);
  });
  root.Execute();
  EXPECT_STREQ(name.GetText(), "abc");
}

// An object that owns a popup may go away while the popup runs, here by a
// tick of the root: the popup's loop ends, Popup returns 0 without touching
// the dead dialog, and the root carries on.
TEST_F(DialogTest, APopupDestroyedWhileItRunsEndsItsLoopAndReturnsZero) {
  // Deletes the popup from a tick of the root, which goes on while the popup's loop runs. Setting
  // destroy back to false makes it happen once.
  struct Owner : Probe {
    Dialog* popup = nullptr;
    bool destroy = false;
    void MsgTick() override {
      Probe::MsgTick();
      if (!destroy) return;
      delete popup;
      popup = nullptr;
      destroy = false;
    }
  } owner;
  Dialog root;
  // It fills the whole screen, so the click at 150, 150, where the popup was, lands on it once the
  // popup is gone.
  owner.Setup(0, 0, 640, 480);
  root.Add(owner);
  owner.popup = new Dialog;
  owner.popup->Setup(100, 100, 100, 100);
  int result = -1;
  int root_ticks_at_return = 0;
  script().Call([&] {
    script().Wait(2).Call([&] { owner.destroy = true; }).Click(150, 150).Wait(1).CloseWindow();
    // The value is -1 before the call, so a 0 can only have come from Popup. The ticks noted right
    // after are later compared to show that the root kept running.
    result = owner.popup->Popup(&root);
    root_ticks_at_return = owner.ticks;
  });
  root.Execute();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(owner.popup, nullptr);
  EXPECT_GT(owner.ticks, root_ticks_at_return);
  EXPECT_EQ(owner.presses, 1);  // the click after the popup went away
}

TEST_F(DialogTest, ADialogDestroyedUnderARunningPopupEndsWhenThePopupDoes) {
  Dialog root, top;
  auto* middle = new Dialog;
  middle->Setup(50, 50, 200, 200);
  top.Setup(100, 100, 50, 50);
  int middle_result = -1, top_result = -1;
  script().Call([&] {
    script().Call([&] {
      // Three loops are nested here: root, middle and top. Deleting middle leaves top running
      // without its parent for two more ticks. Top then returns the 7 it was given, and after that
      // the Popup call of middle returns 0.
      script().Call([&] { delete middle; }).Wait(2).Call([&] { top.SetResult(7); top.Close(); }).CloseWindow();
      top_result = top.Popup(middle);
    });
    middle_result = middle->Popup(&root);
  });
  root.Execute();
  EXPECT_EQ(top_result, 7);
  EXPECT_EQ(middle_result, 0);
}

}  // namespace

namespace {

// A window that takes the keys no widget used.
class KeyTaker : public Dialog {
 public:
  std::vector<int> keys;
  bool MsgKey(MAS::Key key) override {
    // The dialog's own keys come first; a key it uses is not recorded. Returning true for the rest
    // says that they are taken as well.
    if (Dialog::MsgKey(key)) return true;
    keys.push_back(key.scancode);
    return true;
  }
};

TEST_F(DialogTest, KeysTheFocusedWidgetUsesGoToItAndTheRestToTheDialog) {
  KeyTaker d;
  MAS::EditBox box;
  box.Setup(10, 10, 100, 20, 0, 0, "");
  d.Add(box);
  d.SetFocus(&box);
  // The box uses the letter, Ctrl+C and Left, so just Ctrl+Z and F5 reach the dialog. Once the
  // focus is cleared, Left and B go there too, which gives the four keys expected below.
  script().Key(KEY_A, 'a').Ctrl('c').Ctrl('z').Key(KEY_F5).Key(KEY_LEFT).Wait(1);
  script().Call([&] { d.SetFocus(nullptr); });
  script().Key(KEY_LEFT).Key(KEY_B, 'b').Call([&] { d.Close(); });
  d.Execute();
  EXPECT_STREQ(box.GetText(), "a");
  EXPECT_EQ(d.keys, (std::vector<int>{KEY_Z, KEY_F5, KEY_LEFT, KEY_B}));
}

// A window whose own shortcuts are F10, and Home unless a list has the focus.
class HomeTaker : public Dialog {
 public:
  int homes = 0, tens = 0;
  // Returning false lets the key go on to the focused widget. With no focus at all the cast gives
  // null, so Home is then a shortcut too.
  bool MsgShortcut(MAS::Key key) override {
    if (key.scancode == KEY_F10) ++tens;
    else if (key.scancode == KEY_HOME && !dynamic_cast<MAS::ListBox*>(Focus())) ++homes;
    else return false;
    return true;
  }
};

TEST_F(DialogTest, ADialogsShortcutComesBeforeTheFocusedWidgetAndAfterTheOtherWidgets) {
  HomeTaker d;
  MAS::Slider slider;
  slider.Setup(10, 10, 100, 10, 0, 0, 0, 100, 50);
  MAS::ListBox list;
  list.Setup(10, 30, 100, 60);
  for (const char* entry : {"a", "b", "c"}) list.InsertItem(new MAS::ListItem(entry));
  // Starting on the last entry makes the list's Home visible as a jump from 2 to 0.
  list.SetSelection(2);
  MAS::Menu bar, menu;
  bar.Add("File", menu);
  menu.Add("Open", 300);
  d.Add(slider);
  d.Add(list);
  d.Add(bar);
  d.SetFocus(&slider);
  // This Home is pressed while the slider has the focus: the dialog counts it and the slider stays
  // at 50. The next one goes to the list, so homes remains 1.
  script().Key(KEY_HOME).Wait(1).Call([&] { d.SetFocus(&list); });
  script().Key(KEY_HOME).Key(KEY_F10).Wait(1).Call([&] {
    EXPECT_TRUE(bar.Selected()) << "the menu bar's F10 comes first";
    bar.Deselect();
    d.Close();
  });
  d.Execute();
  EXPECT_EQ(d.homes, 1);
  EXPECT_EQ(d.tens, 0);
  EXPECT_EQ(slider.GetPosition(), 50) << "the slider had the focus but the dialog took Home";
  EXPECT_EQ(list.Selection(), 0) << "the list with the focus keeps its Home";
}

TEST_F(DialogTest, APopupStillClosesOnEscapeThroughMsgKey) {
  Dialog root, popup;
  popup.Shape(100, 100, 200, 100);
  int result = -1;
  script().Call([&] { result = popup.Popup(&root); });
  // These steps are queued before the loop starts but played by the popup's loop, as its Popup
  // call has not returned yet. Once Escape has ended it, the root plays the rest.
  script().Key(KEY_ESC, 27).Wait(1).Call([&] { root.Close(); });
  root.Execute();
  EXPECT_EQ(result, 0);
}

// A handler that throws ends what it was doing, not the program: a box
// says why, and the dialog runs on as the handler left it.
class Throwing : public Dialog {
 public:
  std::function<void()> fail;
  int handled = 0;
  // Fails on activations alone, so moving the mouse or the focus is harmless. The count goes up
  // before the throw and thus includes the failed attempts.
  void HandleEvent(Widget& w, int msg, int value, int extra) override {
    Dialog::HandleEvent(w, msg, value, extra);
    if (msg != MAS::EV_ACTIVATE) return;
    ++handled;
    fail();
  }
};

// The last entry of the stack is the dialog on top; the result is null if that is no message box.
// Call it while a dialog is running, as back() needs a stack that is not empty.
MAS::MessageBox* BoxShown() { return dynamic_cast<MAS::MessageBox*>(MAS::Loop::Stack().back()); }

TEST_F(DialogTest, AHandlersExceptionIsShownAndTheDialogRunsOn) {
  struct Case {
    std::function<void()> fail;
    std::string line1, line2;
  } cases[] = {
      {[] { throw std::bad_alloc(); }, "There is not enough memory to finish that.", ""},
      {[] { throw std::runtime_error("the disk caught fire"); }, "That could not be finished:",
       "the disk caught fire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line1);
    Throwing d;
    d.fail = c.fail;
    MAS::Button button;
    button.Setup(10, 10, 60, 20, 0, 0, "Go");
    d.Add(button);
    script().Click(20, 20).Wait(1).Call([&] {
      MAS::MessageBox* box = BoxShown();
      ASSERT_NE(box, nullptr) << "no message";
      EXPECT_STREQ(box->GetTitle(), "Error");
      EXPECT_EQ(box->line1.GetText(), c.line1);
      EXPECT_EQ(box->line2.GetText(), c.line2);
    });
    // Enter closes the box and d is on top again. The second click checks that an earlier failure
    // does not silence a later one.
    script().Key(KEY_ENTER, '\r').Wait(1).Call([&] { EXPECT_EQ(MAS::Loop::Stack().back(), &d); });
    script().Click(20, 20).Wait(1).Call([] { ASSERT_NE(BoxShown(), nullptr) << "a second failure goes unsaid"; });
    script().Key(KEY_ENTER, '\r').Wait(1).CloseWindow();
    d.Execute();
    EXPECT_EQ(d.handled, 2);
  }
}

// The windows beneath a box keep ticking: one that fails at every tick
// shows one box, not a box per tick.
TEST_F(DialogTest, AHandlerThatFailsAtEveryTickShowsOneBoxAtATime) {
  class FailingTicks : public Widget {
   public:
    // Throws in the ticks of the box's loop too, since widgets beneath an open box keep ticking.
    void MsgTick() override { throw std::bad_alloc(); }
  };
  Dialog d;
  FailingTicks failing;
  failing.Setup(0, 0, 10, 10);
  d.Add(failing);
  script().Wait(5).Call([] {
    EXPECT_NE(BoxShown(), nullptr);
    // After five ticks of failing the stack holds two entries: the dialog and one box.
    EXPECT_EQ(MAS::Loop::Stack().size(), 2u);
  });
  // The widget must go before Enter closes the box, otherwise its next tick would bring up another
  // one and d would not be on top.
  script().Call([&] { d.Remove(failing); }).Key(KEY_ENTER, '\r').Wait(2).Call([&] {
    EXPECT_EQ(MAS::Loop::Stack().back(), &d);
  });
  script().CloseWindow();
  d.Execute();
}

}  // namespace
