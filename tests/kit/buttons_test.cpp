/*
 * Plays scripted mouse and keyboard input to buttons, check boxes and radio buttons, and checks
 * the events their dialog records, the state they end in and the pixels they show. A test sets up
 * widgets on a RecordingDialog, queues steps in the script and then runs the dialog's loop, which
 * works through the queue. Checks on the screen sit in Call steps, because they need the loop to
 * be at that point; checks on recorded events follow once the loop has ended. Most tests end
 * through Play, which queues the closing of the dialog last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kit/button.h"
#include "kit/check_box.h"
#include "kit/clear_screen.h"
#include "kit/radio_button.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"
#include "rgb.h"

namespace {

using MAS::Button;
using MAS::CheckBox;
using MAS::RadioButton;
using MAS::ClearScreen;
using MAS::Script;

// Plays the script queued so far, then closes the dialog.
void Play(Script& script, MAS::Dialog& dialog) {
  // The close has to be queued before Execute, which returns only when the dialog ends. Without it
  // the loop would run out of script and throw.
  script.Call([&dialog] { dialog.Close(); });
  dialog.Execute();
}

// A button at 100, 100, 80 x 25 on a root dialog.
class ButtonTest : public KitSession {
 protected:
  // The base SetUp comes first, before any widget is set up or added.
  void SetUp() override {
    KitSession::SetUp();
    button.Setup(100, 100, 80, 25, 0, 0, "OK");
    dialog.Add(button);
  }

  // The button covers x 100 to 179 and y 100 to 124, so 140, 112 is well inside it and 300, 300 is
  // clear of it.
  static constexpr int kInsideX = 140, kInsideY = 112;
  static constexpr int kOutsideX = 300, kOutsideY = 300;

  RecordingDialog dialog;
  Button button;
};

// One row of the table below: the steps to play, and how many EV_ACTIVATE events the dialog must
// have recorded from the button afterwards.
struct PointerCase {
  const char* name;
  std::function<void(Script&)> input;
  int activations;
};

class ButtonPointerTest : public ButtonTest, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(ButtonPointerTest, ActivatesOnlyOnReleaseOverTheButtonItWasPressedOn) {
  GetParam().input(script());
  Play(script(), dialog);
  EXPECT_EQ(dialog.Count(button, MAS::EV_ACTIVATE), GetParam().activations);
}

// An activation takes a left press and a release that are both over the button. What happens in
// between does not matter: dragged out to 300, 300 and back to 141, 113, it still counts once. The
// name of a row becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonPointerTest,
    ::testing::Values(
        PointerCase{"Click", [](Script& s) { s.Click(140, 112); }, 1},
        PointerCase{"TwoClicks", [](Script& s) { s.Click(140, 112).Click(150, 110); }, 2},
        PointerCase{"PressInsideReleaseOutside", [](Script& s) { s.Move(140, 112).Press().Move(300, 300).Release(); },
                    0},
        PointerCase{"PressOutsideReleaseInside", [](Script& s) { s.Move(300, 300).Press().Move(140, 112).Release(); },
                    0},
        PointerCase{"DraggedOutAndBack",
                    [](Script& s) { s.Move(140, 112).Press().Move(300, 300).Move(141, 113).Release(); }, 1},
        PointerCase{"RightClick", [](Script& s) { s.Click(140, 112, 2); }, 0}),
    [](const ::testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, DisabledOrHiddenButtonGetsNoEventsAtAll) {
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "hidden" : "disabled");
    // The dialog is used for both rounds, so the events of the first must not count in the second.
    dialog.reported.clear();
    hide ? button.Hide() : button.Disable();
    // The keys are there beside the click to catch a button that is disabled or hidden but still
    // holds the focus.
    script().Click(kInsideX, kInsideY).Key(KEY_SPACE, ' ').Key(KEY_ENTER, 13);
    Play(script(), dialog);
    for (const Reported& r : dialog.reported) EXPECT_NE(r.widget, &button) << "event " << r.msg;
    button.Unhide();
    button.Enable();
  }
}

TEST_F(ButtonTest, ExitFlagEndsTheRootLoop) {
  // A second Setup on the button the fixture has already added gives it the D_EXIT flag; it is not
  // added again.
  button.Setup(100, 100, 80, 25, 0, D_EXIT, "Quit");
  script().Click(kInsideX, kInsideY);
  dialog.Execute();  // with no further input, only closing ends this
  EXPECT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.Count(button, MAS::EV_ACTIVATE), 1);
}

// A root dialog whose button pops up a second dialog with an exit button.
class Opener : public RecordingDialog {
 public:
  // The button ok is placed relative to its popup: at 10, 10 in a popup shown at 200, 200 it
  // covers 210 to 289 by 210 to 234 on the screen. The click at 220, 222 in the test below relies
  // on that.
  Opener() {
    open.Setup(10, 10, 80, 25, 0, 0, "Open");
    Add(open);
    popup.Shape(0, 0, 200, 100);
    ok.Setup(10, 10, 80, 25, 0, D_EXIT, "OK");
    popup.Add(ok);
  }
  // Popup runs a loop of its own inside this handler and returns when the popup has closed. Until
  // then popup_returned stays false and the root's loop waits in this call.
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override {
    RecordingDialog::HandleEvent(widget, msg, value, extra);
    if (&widget == &open && msg == MAS::EV_ACTIVATE) {
      popup.Popup(this, 200, 200);
      popup_returned = true;
    }
  }
  Button open;
  RecordingDialog popup;
  Button ok;
  bool popup_returned = false;
};

class ButtonPopupTest : public KitSession {};

TEST_F(ButtonPopupTest, ExitFlagClosesAPoppedUpDialogAndOnlyIt) {
  Opener root;
  // The first click opens the popup and the second hits its OK. The Call then finds the root still
  // running, which shows that the exit flag ended one loop and not both.
  script().Click(20, 20).Click(220, 222).Call([&root] { EXPECT_TRUE(root.Running()); });
  Play(script(), root);
  EXPECT_TRUE(root.popup_returned);
  EXPECT_EQ(root.popup.Count(root.ok, MAS::EV_ACTIVATE), 1);
  // The event goes to the dialog that holds the button and is not passed on to the parent.
  EXPECT_EQ(root.Count(root.ok, MAS::EV_ACTIVATE), 0);
}

// One row of the key table: the steps to play, and the activations expected from the first and
// from the second button.
struct KeyCase {
  const char* name;
  std::function<void(Script&)> input;
  int first_activations;
  int second_activations;
};

// Two buttons; the first has the focus when the loop starts.
class ButtonKeyTest : public KitSession, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ButtonKeyTest, FocusedButtonTakesSpaceAndEnter) {
  RecordingDialog dialog;
  Button first, second;
  first.Setup(10, 10, 80, 25, 0, 0, "First");
  second.Setup(10, 40, 80, 25, 0, 0, "Second");
  // Tab follows the order in which widgets are added, so swapping these two lines would swap the
  // expected counts.
  dialog.Add(first);
  dialog.Add(second);
  GetParam().input(script());
  Play(script(), dialog);
  EXPECT_EQ(dialog.Count(first, MAS::EV_ACTIVATE), GetParam().first_activations);
  EXPECT_EQ(dialog.Count(second, MAS::EV_ACTIVATE), GetParam().second_activations);
}

// With two buttons the second Tab comes back to the first. ClickMovesFocus expects 2 because the
// click at 20, 50 activates the second button itself, and Space then activates it again through
// the focus it gained.
INSTANTIATE_TEST_SUITE_P(
    Cases, ButtonKeyTest,
    ::testing::Values(KeyCase{"Space", [](Script& s) { s.Key(KEY_SPACE, ' '); }, 1, 0},
                      KeyCase{"Enter", [](Script& s) { s.Key(KEY_ENTER, 13); }, 1, 0},
                      KeyCase{"PadEnter", [](Script& s) { s.Key(KEY_ENTER_PAD, 13); }, 1, 0},
                      KeyCase{"TabThenSpace", [](Script& s) { s.Key(KEY_TAB, 9).Key(KEY_SPACE, ' '); }, 0, 1},
                      KeyCase{"TabTwiceWrapsAround",
                              [](Script& s) { s.Key(KEY_TAB, 9).Key(KEY_TAB, 9).Key(KEY_SPACE, ' '); }, 1, 0},
                      KeyCase{"ClickMovesFocus", [](Script& s) { s.Click(20, 50).Key(KEY_SPACE, ' '); }, 0, 2},
                      KeyCase{"OtherKey", [](Script& s) { s.Key(KEY_A, 'a'); }, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

class ButtonLookTest : public ButtonTest {
 protected:
  // Reads from what the driver has on show, so a change appears here after the loop has drawn it.
  Rgb Shown(int x, int y) { return PixelAt(driver().Shown(), x, y); }
  // The darkest red channel inside the button: its caption when drawn.
  int DarkestInside() const {
    // Starts from the brightest value and leaves out a margin of 2 pixels, so that a dark border
    // is not taken for the caption. A result near 255 means that nothing dark was drawn.
    int darkest = 255;
    for (int y = button.y() + 2; y < button.y() + button.h() - 2; ++y)
      for (int x = button.x() + 2; x < button.x() + button.w() - 2; ++x) darkest = std::min(darkest, ShownR(x, y));
    return darkest;
  }
};

TEST_F(ButtonLookTest, FaceAndCaptionAreDrawnAndThePressShows) {
  const MAS::Skin& skin = MAS::TheSkin();
  Rgb idle, pushed;
  int caption = 255;
  // Wait(1) lets the loop draw the dialog once before the first pixels are read. The second
  // reading has to come between Press and Release, while the button is held.
  script()
      .Wait(1)
      .Call([&] {
        idle = Shown(button.x() + 3, button.y() + 3);
        caption = DarkestInside();
      })
      .Move(kInsideX, kInsideY)
      .Press()
      .Call([&] { pushed = Shown(button.x() + 3, button.y() + 3); })
      .Release();
  Play(script(), dialog);
  EXPECT_EQ(idle, Of(skin.face));
  EXPECT_LT(caption, 100) << "no dark caption pixels inside the button";
  // The sums of the channels are compared, so the skin may choose how much darker the pushed face
  // is.
  EXPECT_LT(pushed.r + pushed.g + pushed.b, idle.r + idle.g + idle.b) << "a held button looks pushed in";
}

TEST_F(ButtonLookTest, HiddenWhileHeldItComesBackUnpushed) {
  Rgb shown_again;
  // The mouse button goes up while the button is hidden, and the pointer is elsewhere before it is
  // shown again. A pushed look kept from the press would therefore still be there at the end.
  script()
      .Move(kInsideX, kInsideY)
      .Press()
      .Call([&] { button.Hide(); })
      .Release()
      .Move(kOutsideX, kOutsideY)
      .Call([&] { button.Unhide(); })
      .Wait(1)
      .Call([&] { shown_again = Shown(button.x() + 3, button.y() + 3); });
  Play(script(), dialog);
  EXPECT_EQ(shown_again, Of(MAS::TheSkin().face));
}

TEST_F(ButtonLookTest, DisabledCaptionIsGreyedOut) {
  button.Disable();
  // An exact match means two things: the caption is drawn in the disabled colour, and no darker
  // pixel of the normal caption is left.
  script().Wait(1).Call([&] { EXPECT_EQ(DarkestInside(), MAS::TheSkin().text_disabled.r()); });
  Play(script(), dialog);
}

// A check box at 100, 100, 80 x 15, focused when the loop starts.
class CheckBoxTest : public KitSession {
 protected:
  void SetUp() override {
    KitSession::SetUp();
    box.Setup(100, 100, 80, 15, 0, 0, "Flip");
    dialog.Add(box);
  }
  RecordingDialog dialog;
  CheckBox box;
};

// The selected field of a record holds the state at the time of the event: true after the first
// click, false after the second. A box that reported before toggling would give the reverse. The
// click at 150, 107 is on the caption, which counts as the box.
TEST_F(CheckBoxTest, ClickTogglesBeforeReporting) {
  script().Click(110, 107).Click(150, 107);
  Play(script(), dialog);
  std::vector<Reported> activations = dialog.Of(MAS::EV_ACTIVATE);
  ASSERT_EQ(activations.size(), 2u);
  EXPECT_TRUE(activations[0].selected);
  EXPECT_FALSE(activations[1].selected);
  EXPECT_FALSE(box.Selected());
}

TEST_F(CheckBoxTest, CancelledPressLeavesItAlone) {
  script().Move(110, 107).Press().Move(300, 300).Release();
  Play(script(), dialog);
  EXPECT_FALSE(box.Selected());
  EXPECT_EQ(dialog.Count(box, MAS::EV_ACTIVATE), 0);
}

// If Enter toggled too, the box would end unticked with two activations.
TEST_F(CheckBoxTest, SpaceTogglesWhenFocusedButEnterDoesNot) {
  script().Key(KEY_SPACE, ' ').Key(KEY_ENTER, 13);
  Play(script(), dialog);
  EXPECT_TRUE(box.Selected());
  EXPECT_EQ(dialog.Count(box, MAS::EV_ACTIVATE), 1);
}

TEST_F(CheckBoxTest, ProgrammaticChangesReportNothing) {
  bool ticked = false;
  // The state is read halfway as well, since the box ends as it began and the last check alone
  // could not tell whether Select worked.
  script().Call([&] { box.Select(); }).Call([&] { ticked = box.Selected(); }).Call([&] { box.Deselect(); });
  Play(script(), dialog);
  EXPECT_TRUE(ticked);
  EXPECT_FALSE(box.Selected());
  EXPECT_EQ(dialog.Count(box, MAS::EV_ACTIVATE), 0);
}

TEST_F(CheckBoxTest, TickedBoxLooksTicked) {
  CheckBox ticked;
  ticked.Setup(100, 130, 80, 15, 0, D_SELECTED, "Visible");
  dialog.Add(ticked);
  const MAS::Skin& skin = MAS::TheSkin();
  // Just inside the box's border, clear of the tick.
  script().Wait(1).Call([&] {
    // The same spot is read in both boxes, 3 pixels in from the corner: the field colour when
    // unticked, the select colour when ticked.
    EXPECT_EQ(PixelAt(driver().Shown(), box.x() + 3, box.y() + 3), Of(skin.field));
    EXPECT_EQ(PixelAt(driver().Shown(), ticked.x() + 3, ticked.y() + 3), Of(skin.select));
  });
  Play(script(), dialog);
}

// Two groups of two in one dialog, the first of each selected, and one
// radio of group 0 in another dialog.
class RadioButtonTest : public KitSession {
 protected:
  // The last argument of Setup is the group. The radio named elsewhere has group 0 like a1 and a2
  // but sits in the dialog other, so it can show whether a group ends at its dialog.
  void SetUp() override {
    KitSession::SetUp();
    a1.Setup(10, 10, 80, 15, 0, D_SELECTED, "A1", 0);
    a2.Setup(10, 30, 80, 15, 0, 0, "A2", 0);
    b1.Setup(100, 10, 80, 15, 0, D_SELECTED, "B1", 1);
    b2.Setup(100, 30, 80, 15, 0, 0, "B2", 1);
    elsewhere.Setup(10, 10, 80, 15, 0, D_SELECTED, "C", 0);
    for (RadioButton* r : {&a1, &a2, &b1, &b2}) dialog.Add(*r);
    other.Add(elsewhere);
  }
  // Checks the four radios in the order a1, a2, b1, b2, and with every call also that the one in
  // the other dialog has kept its selection.
  void ExpectSelected(bool sa1, bool sa2, bool sb1, bool sb2) {
    EXPECT_EQ(a1.Selected(), sa1);
    EXPECT_EQ(a2.Selected(), sa2);
    EXPECT_EQ(b1.Selected(), sb1);
    EXPECT_EQ(b2.Selected(), sb2);
    EXPECT_TRUE(elsewhere.Selected());
  }
  RecordingDialog dialog, other;
  RadioButton a1, a2, b1, b2, elsewhere;
};

TEST_F(RadioButtonTest, ClickSelectsItAndClearsOnlyItsOwnGroup) {
  script().Click(20, 37);
  Play(script(), dialog);
  ExpectSelected(false, true, true, false);
  std::vector<Reported> activations = dialog.Of(MAS::EV_ACTIVATE);
  ASSERT_EQ(activations.size(), 1u);
  EXPECT_EQ(activations[0].widget, &a2);
  EXPECT_TRUE(activations[0].selected);
}

TEST_F(RadioButtonTest, SpaceSelectsTheFocusedOne) {
  // The focus starts on a1, so three Tabs lead over a2 and b1 to b2. Moving the focus selects
  // nothing; Space does.
  script().Key(KEY_TAB, 9).Key(KEY_TAB, 9).Key(KEY_TAB, 9).Key(KEY_SPACE, ' ');
  Play(script(), dialog);
  ExpectSelected(true, false, false, true);
  EXPECT_EQ(dialog.Count(b2, MAS::EV_ACTIVATE), 1);
}

TEST_F(RadioButtonTest, ProgrammaticSelectClearsTheGroupSilently) {
  // No loop runs here: Select clears the rest of the group by itself, and the dialog records no
  // event.
  b2.Select();
  ExpectSelected(true, false, false, true);
  EXPECT_TRUE(dialog.reported.empty());
}

// As the paint tools: the one selected is hidden, the others disabled.
TEST_F(RadioButtonTest, SelectedWhileHiddenStaysSelected) {
  a1.Hide();
  a2.Disable();
  // The clicks hit the places of the hidden a1 and the disabled a2, and Space goes to whatever has
  // the focus. None of them may take the selection from a1.
  script().Click(20, 17).Click(20, 37).Key(KEY_SPACE, ' ');
  Play(script(), dialog);
  ExpectSelected(true, false, true, false);
  EXPECT_EQ(dialog.Count(a1, MAS::EV_ACTIVATE), 0);
  EXPECT_EQ(dialog.Count(a2, MAS::EV_ACTIVATE), 0);
}

}  // namespace
