/*
 * Drives a menu bar and popup menus with scripted mouse and keyboard steps, then checks the ids
 * picked, the presses that get through to the widget beneath, and the pixels shown. MenuTest
 * builds the bar over a coloured patch, and its helpers compute where titles and items lie from
 * the skin's font. Picks from the bar reach the dialog as events, which Picks collects; a popup
 * menu instead returns its pick to the caller, so PopupMenuTest keeps that in `picked`. Tests
 * queue their steps first and then call Run, which plays them and closes the dialog when none are
 * left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "kit/clear_screen.h"
#include "kit/loop.h"
#include "kit/menu.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"

namespace {

using MAS::Menu;

// A patch of colour that counts the presses it gets.
class Swatch : public MAS::Widget {
 public:
  void Draw(MAS::Bitmap& canvas) override { canvas.Clear(MAS::Color(200, 30, 30)); }
  void MsgLPress() override { ++presses; }
  int presses = 0;
};

// The editor's menus: File and View with their items, and a File > Recent
// submenu for the deeper level.
class MenuTest : public KitSession {
 public:
  void SetUp() override {
    KitSession::SetUp();
    // Asks for far more room than two titles need; the bar shrinks to fit them.
    bar.Setup(0, 0, 500, 100);
    bar.Add("File", file);
    bar.Add("View", view);
    // The order fixes the positions ItemY takes: New 0, Save 1, Load 2, Export 3, Exit 4, and
    // Recent 5 after the loop. Moving an item changes what the routes below hit.
    for (auto [text, id] : {std::pair{"New", 248}, {"Save", 251}, {"Load", 250}, {"Export as bmp", 245}, {"Exit", 249}})
      file.Add(text, id);
    file.Add("Recent", recent);
    recent.Add("one.spf", 300);
    recent.Add("two.spf", 301);
    view.Add("Edit single bitmap", 247);
    view.Add("Edit animation", 246);
    // Lies below the bar and under the dropdowns, so that a dropdown left unpainted, or a press
    // that slips through a menu, can be noticed.
    swatch.Setup(0, 30, 200, 200);
    dialog.Add(background);
    dialog.Add(swatch);
    dialog.Add(bar);
  }

  // This and TitleWidth repeat the menu's own spacing and must change with it. A menu row is 4
  // pixels higher than the font, where a list's row is 2.
  int RowHeight() const { return MAS::TheSkin().font.Height() + 4; }
  int TitleWidth(const char* text) const { return MAS::TheSkin().font.TextWidth(text) + 16; }
  // The middle of a title of the bar.
  int FileX() const { return TitleWidth("File") / 2; }
  int ViewX() const { return TitleWidth("File") + TitleWidth("View") / 2; }
  int BarY() const { return bar.h() / 2; }
  // The middle of an item of a first-level dropdown.
  int ItemY(int index) const { return bar.h() + 2 + index * RowHeight() + RowHeight() / 2; }
  // The first level's items lie under their title's left edge.
  int FileItemX() const { return 30; }
  // The View dropdown starts where its title does, right after File's.
  int ViewItemX() const { return TitleWidth("File") + 30; }

  void Run() {
    CloseWhenPlayedOut();
    dialog.Execute();
  }
  // Steps added by calls on the way still run before the dialog closes.
  void CloseWhenPlayedOut() {
    // A step may queue further steps, and those land behind this one. If any are waiting, it
    // queues itself again behind them; closing at once would cut them off.
    script().Call([this] {
      if (script().Empty()) dialog.Close();
      else CloseWhenPlayedOut();
    });
  }
  // The menu ids reported, checking that only the bar reported any.
  std::vector<int> Picks() const {
    std::vector<int> ids;
    for (const Reported& r : dialog.reported) {
      // The ids used here start at 245, so messages below 100 are taken for the kit's own events
      // and skipped.
      if (r.msg < 100) continue;
      EXPECT_EQ(r.widget, &bar) << "id " << r.msg;
      ids.push_back(r.msg);
    }
    return ids;
  }
  bool Shows(int x, int y, MAS::Color c) const {
    return ShownR(x, y) == c.r() && ShownG(x, y) == c.g() && ShownB(x, y) == c.b();
  }

  RecordingDialog dialog;
  MAS::ClearScreen background;
  Swatch swatch;
  Menu bar, file, view, recent;
};

struct Route {
  const char* name;
  std::function<void(MenuTest&, MAS::Script&)> steps;
  int expected;
};

void PrintTo(const Route& c, std::ostream* out) { *out << c.name; }

class MenuRouteTest : public MenuTest, public ::testing::WithParamInterface<Route> {};

TEST_P(MenuRouteTest, ReachesTheItemAndReportsItsIdFromTheBar) {
  // Open dropdowns are children of the dialog, so an equal count afterwards shows that they were
  // all taken away.
  size_t children = dialog.Children().size();
  GetParam().steps(*this, script());
  Run();
  EXPECT_EQ(Picks(), std::vector<int>{GetParam().expected});
  EXPECT_FALSE(bar.Selected());
  EXPECT_EQ(dialog.Children().size(), children);
  // A dropdown must not report under its own name: the program hears just of widgets it added
  // itself.
  for (const Reported& r : dialog.reported)
    EXPECT_TRUE(r.widget == &bar || r.widget == &background || r.widget == &swatch) << "event " << r.msg;
}

INSTANTIATE_TEST_SUITE_P(
    Routes, MenuRouteTest,
    ::testing::Values(
        Route{"ClickTitleThenItem",
              [](MenuTest& t, MAS::Script& s) { s.Click(t.FileX(), t.BarY()).Click(t.FileItemX(), t.ItemY(2)); }, 250},
        Route{"SecondMenu",
              [](MenuTest& t, MAS::Script& s) { s.Click(t.ViewX(), t.BarY()).Click(t.ViewItemX(), t.ItemY(1)); }, 246},
        Route{"HoverSwitchesTitles",
              [](MenuTest& t, MAS::Script& s) {
                // With File open, moving onto View is enough to switch; no second click on the
                // title is needed.
                s.Click(t.FileX(), t.BarY()).Move(t.ViewX(), t.BarY()).Click(t.ViewItemX(), t.ItemY(0));
              },
              247},
        Route{"PressDragRelease",
              [](MenuTest& t, MAS::Script& s) { s.Drag(t.FileX(), t.BarY(), t.FileItemX(), t.ItemY(4)); }, 249},
        Route{"DeeperLevel",
              [](MenuTest& t, MAS::Script& s) {
                // Hovering "Recent" opens its submenu beside it, level with it.
                s.Click(t.FileX(), t.BarY()).Move(t.FileItemX(), t.ItemY(5)).Call([&t, &s] {
                  // Read inside a call, because the submenu exists only after the hover has opened
                  // it. It is the child added last. Its first row is level with "Recent", so one
                  // row further down is "two.spf".
                  const MAS::Widget* submenu = t.dialog.Children().back();
                  s.Click(submenu->x() + 20, t.ItemY(5) + t.RowHeight());
                });
              },
              301},
        Route{"Keys",
              [](MenuTest& t, MAS::Script& s) {
                // A menu opened by the mouse has nothing highlighted, so the keys go to items 0,
                // 1, 0 and 1, and Enter picks Save. Opened by F10 or Alt, as in the next routes,
                // it starts on item 0, and one Down reaches item 1.
                s.Click(t.FileX(), t.BarY()).Key(KEY_DOWN).Key(KEY_DOWN).Key(KEY_UP).Key(KEY_DOWN).Key(KEY_ENTER);
              },
              251},
        Route{"F10OpensTheFirstMenu",
              [](MenuTest&, MAS::Script& s) { s.Key(KEY_F10).Key(KEY_DOWN).Key(KEY_ENTER); }, 251},
        Route{"AltAndATitlesFirstLetter",
              [](MenuTest&, MAS::Script& s) { s.Key(KEY_V, 0, KB_ALT_FLAG).Key(KEY_ENTER); }, 247},
        Route{"AltSwitchesToAnotherMenu",
              [](MenuTest&, MAS::Script& s) {
                s.Key(KEY_F10).Key(KEY_V, 0, KB_ALT_FLAG).Key(KEY_DOWN).Key(KEY_ENTER);
              },
              246},
        Route{"KeysIntoASubmenu",
              [](MenuTest& t, MAS::Script& s) {
                // Up from no highlight wraps to the last item, "Recent". Right opens its submenu
                // on the first entry and Down moves to the second, 301.
                s.Click(t.FileX(), t.BarY()).Key(KEY_UP).Key(KEY_RIGHT).Key(KEY_DOWN).Key(KEY_ENTER);
              },
              301}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, ChecksGoByPositionInTheirMenu) {
  view.Check(1);
  // The View menu has positions 0 and 1, so checking 7 must do nothing, and asking for it gives
  // false.
  view.Check(7);
  EXPECT_TRUE(view.Checked(1));
  EXPECT_FALSE(view.Checked(0));
  EXPECT_FALSE(view.Checked(7));
  EXPECT_FALSE(file.Checked(1));
  // The mark shows left of the item's text, on its row only.
  int ink_row0 = 0, ink_row1 = 0;
  script().Click(ViewX(), BarY()).Wait(1).Call([&] {
    // Looks at twelve columns inside the dropdown's left edge, ahead of the caption. A pixel there
    // that isn't the face colour belongs to the mark.
    for (int dx = 2; dx < 14; ++dx) {
      ink_row0 += !Shows(TitleWidth("File") + dx, ItemY(0), MAS::TheSkin().face);
      ink_row1 += !Shows(TitleWidth("File") + dx, ItemY(1), MAS::TheSkin().face);
    }
  });
  // Unchecks while the dropdown is open, so the mark must vanish from the screen without the menu
  // being opened again.
  script().Call([&] { view.Uncheck(1); }).Wait(1).Call([&] {
    for (int dx = 2; dx < 14; ++dx) EXPECT_TRUE(Shows(TitleWidth("File") + dx, ItemY(1), MAS::TheSkin().face));
  });
  Run();
  EXPECT_EQ(ink_row0, 0);
  EXPECT_GT(ink_row1, 0);
  EXPECT_FALSE(view.Checked(1));
}

TEST_F(MenuTest, DeselectClosesTheDropdownAndRepaintsWhatLayUnderIt) {
  MAS::Color red(200, 30, 30);
  bool covered = false;
  // Notes that the dropdown really hid the patch at this point; without that, finding red there at
  // the end would prove nothing.
  script().Click(FileX(), BarY()).Wait(1).Call([&] { covered = !Shows(FileItemX(), ItemY(3), red); });
  script().Call([&] {
    EXPECT_TRUE(bar.Selected());
    bar.Deselect();
  });
  script().Wait(1);
  Run();
  EXPECT_TRUE(covered);
  EXPECT_TRUE(Shows(FileItemX(), ItemY(3), red));
  EXPECT_FALSE(bar.Selected());
  EXPECT_TRUE(Picks().empty());
}

TEST_F(MenuTest, APressOutsideClosesTheMenusAndGoesNoFurther) {
  // File has rows 0 to 5, so row 8 is below its dropdown but still on the swatch.
  int outside_y = ItemY(8);
  script().Click(FileX(), BarY()).Click(FileItemX(), outside_y);
  script().Call([&] {
    EXPECT_FALSE(bar.Selected());
    EXPECT_EQ(swatch.presses, 0);
  });
  // The same click again, now with no menu open, must reach the swatch and make its first press.
  script().Click(FileItemX(), outside_y);
  Run();
  EXPECT_EQ(swatch.presses, 1);
  EXPECT_TRUE(Picks().empty());
}

TEST_F(MenuTest, EscapeAndTheOpenTitleClose) {
  script().Click(FileX(), BarY()).Key(KEY_ESC).Call([&] { EXPECT_FALSE(bar.Selected()); });
  script().Click(ViewX(), BarY()).Call([&] { EXPECT_TRUE(bar.Selected()); });
  script().Click(ViewX(), BarY()).Call([&] { EXPECT_FALSE(bar.Selected()); });
  Run();
  EXPECT_TRUE(Picks().empty());
}

TEST_F(MenuTest, F10ClosesWhatItOpenedAndLettersWithoutAltOrOfNoTitleOpenNothing) {
  script().Key(KEY_F10).Call([&] { EXPECT_TRUE(bar.Selected()); });
  script().Key(KEY_F10).Call([&] { EXPECT_FALSE(bar.Selected()); });
  // V without Alt is no shortcut, and no title starts with Q.
  script().Key(KEY_V, 'v').Key(KEY_Q, 0, KB_ALT_FLAG).Call([&] { EXPECT_FALSE(bar.Selected()); });
  script().Key(KEY_F, 0, KB_ALT_FLAG).Key(KEY_ESC).Call([&] { EXPECT_FALSE(bar.Selected()); });
  Run();
  EXPECT_TRUE(Picks().empty());
}

TEST_F(MenuTest, TheBarIsOnlyAsWideAsItsTitles) {
  EXPECT_EQ(bar.w(), TitleWidth("File") + TitleWidth("View"));
  EXPECT_LT(bar.h(), 30);
  script().Click(bar.w() + 5, BarY());
  Run();
  EXPECT_FALSE(bar.Selected());
}

}  // namespace

namespace {

TEST_F(MenuTest, ADisabledItemShowsGreyedAndIsPickedNeitherByMouseNorByKeys) {
  // Position 2 is Load, with id 250. The last click of the test hits the same place once it is
  // enabled again, so a single 250 shows that the earlier click and Enter picked nothing.
  file.EnableItem(2, false);
  script().Click(FileX(), BarY()).Click(FileItemX(), ItemY(2)).Call([&] { EXPECT_TRUE(bar.Selected()); });
  // The item under the pointer is the highlighted one: Enter picks nothing.
  script().Key(KEY_ENTER).Wait(1).Call([&] { EXPECT_TRUE(bar.Selected()); });
  script().Key(KEY_ESC).Wait(1).Call([&] {
    EXPECT_FALSE(bar.Selected());
    file.EnableItem(2, true);
  });
  script().Click(FileX(), BarY()).Click(FileItemX(), ItemY(2));
  Run();
  EXPECT_EQ(Picks(), std::vector<int>{250});
  EXPECT_FALSE(file.ItemEnabled(7));
}

TEST_F(MenuTest, ItemsTakeNewCaptionsAndShowTheirKeysAtTheRightEdge) {
  Menu edit;
  bar.Add("Edit", edit);
  edit.Add("Undo", 400, "Ctrl+Z");
  edit.Add("A much longer caption than any other", 401);
  // Replaces the caption alone: the item keeps its id and its key text.
  edit.SetItemText(0, "Undo move arm");
  const int editx = TitleWidth("File") + TitleWidth("View") + TitleWidth("Edit") / 2;
  int dark_near_right = 0, ink_on_second_row = 0, dropdown_right = 0;
  script().Click(editx, BarY()).Wait(1).Call([&] {
    const MAS::Widget* dropdown = dialog.Children().back();
    dropdown_right = dropdown->x() + dropdown->w();
    // The key's caption ends near the dropdown's right edge: ink there, on
    // the row of the item with the key and not on the row without one.
    const MAS::Color face = MAS::TheSkin().face;
    // A band of 36 columns by 10 lines at the right end of both rows. The second item has no key,
    // so its caption, though longer, must end before the band.
    for (int x = dropdown_right - 40; x < dropdown_right - 4; ++x)
      for (int y = ItemY(0) - 5; y < ItemY(0) + 5; ++y) {
        if (!Shows(x, y, face)) ++dark_near_right;
        if (!Shows(x, y + RowHeight(), face)) ++ink_on_second_row;
      }
  });
  script().Key(KEY_DOWN).Key(KEY_ENTER);
  Run();
  EXPECT_GT(dark_near_right, 5);
  EXPECT_EQ(ink_on_second_row, 0);
  // The dropdown's left edge is at the two title widths, so the difference is its own width. It
  // must hold the longest caption and the key text side by side, even though they belong to
  // different items.
  EXPECT_GT(dropdown_right - TitleWidth("File") - TitleWidth("View"),
            MAS::TheSkin().font.TextWidth("A much longer caption than any other") +
                MAS::TheSkin().font.TextWidth("Ctrl+Z"));
  EXPECT_EQ(Picks(), std::vector<int>{400});
}

// An item wider than the screen is cut short by "...": the dropdown stays
// on the screen and its key column shows whole, apart from the caption.
TEST_F(MenuTest, AnItemTooLongForTheScreenIsCutShortAndItsKeyStillShows) {
  Menu edit;
  bar.Add("Edit", edit);
  edit.Add("Undo", 400, "Ctrl+Z");
  edit.SetItemText(0, ("Undo rename " + std::string(300, 'W')).c_str());
  const int editx = TitleWidth("File") + TitleWidth("View") + TitleWidth("Edit") / 2;
  script().Click(editx, BarY()).Wait(1).Call([&] {
    const MAS::Widget* dropdown = dialog.Children().back();
    EXPECT_GE(dropdown->x(), 0);
    EXPECT_LE(dropdown->x() + dropdown->w(), 640);
    // The key ends at the arrow column, right of a gap with no ink: the
    // caption stops short of it.
    const MAS::Color face = MAS::TheSkin().face;
    // Takes off 2 pixels of border and 14 of arrow column: for a dropdown that ends at 640, the
    // key text ends at 624.
    const int key_right = dropdown->x() + dropdown->w() - 2 - 14;
    const int key_left = key_right - MAS::TheSkin().font.TextWidth("Ctrl+Z");
    int ink_in_key = 0, ink_in_gap = 0;
    for (int y = ItemY(0) - 5; y < ItemY(0) + 5; ++y) {
      for (int x = key_left; x < key_right; ++x) ink_in_key += !Shows(x, y, face);
      // The 18 columns just left of the key must be blank, or the shortened caption runs into it.
      for (int x = key_left - 20; x < key_left - 2; ++x) ink_in_gap += !Shows(x, y, face);
    }
    EXPECT_GT(ink_in_key, 5);
    EXPECT_EQ(ink_in_gap, 0);
  });
  script().Key(KEY_ESC);
  Run();
}

}  // namespace

namespace {

// A context menu popped up at (300, 200) from the dialog's loop, over the
// bar and the swatch: Cut, Copy, Paste (disabled) and More, a submenu of
// One and Two.
class PopupMenuTest : public MenuTest {
 public:
  // To the right of the swatch, which ends at x = 200. A click at (100, 100) is therefore outside
  // the menu but on the swatch.
  static constexpr int kX = 300, kY = 200;

  void SetUp() override {
    MenuTest::SetUp();
    for (auto [text, id] : {std::pair{"Cut", 500}, {"Copy", 501}, {"Paste", 502}}) context.Add(text, id);
    context.Add("More", more);
    more.Add("One", 510);
    more.Add("Two", 511);
    // Paste, at position 2, stays disabled for the popup tests.
    context.EnableItem(2, false);
  }

  // Pops the menu up once the steps queued before have run; the steps
  // queued after go to it.
  void PopUp(int x, int y) {
    // Copies x and y, since the call runs long after PopUp has returned. Popup doesn't return
    // until the menu closes, so the following steps are played while this one is still waiting for
    // its result.
    script().Call([=] { picked = context.Popup(x, y); });
  }
  // Holds for a menu popped up at (kX, kY); one opened elsewhere needs its own call to
  // PopupItemCentre.
  MAS::Point Item(int item) const { return context.PopupItemCentre(kX, kY, item); }
  // The pixels of a colour on the middle line of an item's caption.
  int CountOnRow(MAS::Point item, MAS::Color c) const {
    int n = 0;
    for (int x = item.x - 4; x < item.x + 40; ++x)
      for (int y = item.y - 3; y <= item.y + 3; ++y) n += Shows(x, y, c);
    return n;
  }

  Menu context, more;
  // Starts as neither an id nor 0, the result of closing without a pick, so a Popup that never
  // returned can be told from both.
  int picked = -1;
};

struct PopupRoute {
  const char* name;
  std::function<void(PopupMenuTest&, MAS::Script&)> steps;
  int expected;
};

void PrintTo(const PopupRoute& c, std::ostream* out) { *out << c.name; }

class PopupMenuRouteTest : public PopupMenuTest, public ::testing::WithParamInterface<PopupRoute> {};

TEST_P(PopupMenuRouteTest, ReturnsWhatWasPickedAndLeavesTheDialogAsItWas) {
  const size_t children = dialog.Children().size();
  PopUp(kX, kY);
  GetParam().steps(*this, script());
  Run();
  EXPECT_EQ(picked, GetParam().expected);
  EXPECT_EQ(dialog.Children().size(), children);
  // The routes that press outside do so on the swatch, so a press passed on would be counted here.
  EXPECT_EQ(swatch.presses, 0) << "the press that closed the menu went on";
  EXPECT_TRUE(Picks().empty()) << "a popup menu reported its pick to the dialog";
}

// The popup opens with nothing highlighted: Down first reaches Cut, and Up wraps to More, whose
// submenu opens on One, so another Down gives Two, 511. The last three routes close the menu
// without a pick and expect 0.
INSTANTIATE_TEST_SUITE_P(
    Routes, PopupMenuRouteTest,
    ::testing::Values(
        PopupRoute{"ClickAnItem", [](PopupMenuTest& t, MAS::Script& s) { s.Click(t.Item(1).x, t.Item(1).y); }, 501},
        PopupRoute{"RightClickAnItem",
                   [](PopupMenuTest& t, MAS::Script& s) { s.Click(t.Item(0).x, t.Item(0).y, 2); }, 500},
        PopupRoute{"DownFromNothingThenEnter",
                   [](PopupMenuTest&, MAS::Script& s) { s.Key(KEY_DOWN).Key(KEY_DOWN).Key(KEY_ENTER); }, 501},
        PopupRoute{"UpWrapsToTheLastAndRightOpensItsSubmenu",
                   [](PopupMenuTest&, MAS::Script& s) { s.Key(KEY_UP).Key(KEY_RIGHT).Key(KEY_DOWN).Key(KEY_ENTER); },
                   511},
        PopupRoute{"HoverOpensTheSubmenuBesideItsItem",
                   [](PopupMenuTest& t, MAS::Script& s) {
                     s.Move(t.Item(3).x, t.Item(3).y).Call([&t, &s] {
                       // The popup runs in a loop of its own, so its submenu is a child of the
                       // innermost loop and not of `dialog`, as a bar's dropdown would be.
                       const MAS::Widget* submenu = MAS::Loop::Stack().back()->Children().back();
                       s.Click(submenu->x() + 20, t.Item(3).y + t.RowHeight());
                     });
                   },
                   511},
        // Without a bar there is no other title to go to.
        PopupRoute{"LeftAndRightStayInTheMenu",
                   [](PopupMenuTest&, MAS::Script& s) {
                     // Down highlights Cut; if Left or Right moved or closed anything, Enter would
                     // not return 500.
                     s.Key(KEY_DOWN).Key(KEY_LEFT).Key(KEY_RIGHT).Key(KEY_ENTER);
                   },
                   500},
        PopupRoute{"ADisabledItemIsPickedNeitherByClickNorByEnter",
                   [](PopupMenuTest& t, MAS::Script& s) {
                     // Neither the click on Paste nor Enter may close the menu, so it is still
                     // there for the click on Cut.
                     s.Click(t.Item(2).x, t.Item(2).y).Key(KEY_ENTER).Click(t.Item(0).x, t.Item(0).y);
                   },
                   500},
        PopupRoute{"Escape", [](PopupMenuTest&, MAS::Script& s) { s.Key(KEY_DOWN).Key(KEY_ESC); }, 0},
        PopupRoute{"LeftPressOutside", [](PopupMenuTest&, MAS::Script& s) { s.Click(100, 100); }, 0},
        PopupRoute{"RightPressOutside", [](PopupMenuTest&, MAS::Script& s) { s.Click(100, 100, 2); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupMenuTest, APressOutsideOnlyClosesTheMenuAndTheNextOneGoesThrough) {
  PopUp(kX, kY);
  // Checks while the button is still down: the press closes the menu, not the release.
  script().Move(100, 100).Press(1).Wait(2).Call([&] { EXPECT_EQ(picked, 0); }).Release(1);
  script().Click(100, 100);
  Run();
  EXPECT_EQ(swatch.presses, 1);
}

TEST_F(PopupMenuTest, NearTheCornerItShowsWholeWithDisabledItemsGreyed) {
  const MAS::Skin& skin = MAS::TheSkin();
  const int x = 630, y = 470;
  // Asks for the centres with the same corner point, because the menu is moved to fit and its
  // items aren't where (630, 470) alone would put them.
  const MAS::Point copy = context.PopupItemCentre(x, y, 1), paste = context.PopupItemCentre(x, y, 2);
  PopUp(x, y);
  script().Wait(1).Call([&] {
    // A pixel close to the corner of the 640x480 screen shows the menu's face, so the menu was
    // moved to fit against the corner. After the pick the background must be back there.
    EXPECT_TRUE(Shows(636, 477, skin.face)) << "not moved into the corner";
    EXPECT_LT(copy.x, 630);
    EXPECT_GT(CountOnRow(copy, skin.text), 0);
    EXPECT_EQ(CountOnRow(paste, skin.text), 0);
    EXPECT_GT(CountOnRow(paste, skin.text_disabled), 0);
  });
  script().Click(copy.x, copy.y).Wait(1).Call([&] { EXPECT_TRUE(Shows(636, 477, skin.back)); });
  Run();
  EXPECT_EQ(picked, 501);
}

}  // namespace
