/*
 * Tests the list boxes: which entry is selected after inserting, deleting, clicking, scrolling or
 * pressing keys, and which events the dialog hears of it. Tests fill a list through Fill, which
 * clears the recorded events, so that later checks see just what the test itself caused. Mouse
 * tests turn row numbers into screen positions with RowY and queue script steps; Run then adds the
 * closing step and plays the script. The parameterised suites run one body over a table of cases,
 * and the fixtures at the end preset a list with columns and one of 256 entries.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kit/list_box.h"
#include "kit/list_box_ex.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"

namespace {

using MAS::EV_CHANGE;
using MAS::ListBox;
using MAS::ListItem;

using Change = std::pair<MAS::Widget*, int>;

// The members are public because the lambdas in the right-click table call RowY from outside the
// class.
class ListsTest : public KitSession {
 public:
  // Fills the list with entries "0", "1", ... and forgets the first
  // insertion's report.
  void Fill(ListBox& list, int count) {
    // The list takes ownership of the items. Entry 0 gets selected on the way, so a filled list
    // starts with selection 0.
    for (int i = 0; i < count; ++i) list.InsertItem(new ListItem(std::to_string(i).c_str()));
    dialog.reported.clear();
  }
  // Who reported EV_CHANGE with which value, in order.
  std::vector<Change> Changes() const {
    std::vector<Change> out;
    for (const Reported& r : dialog.Of(EV_CHANGE)) out.push_back({r.widget, r.value});
    return out;
  }
  // Repeats the list's own layout, as do RowY and VisibleRows: if the list's row spacing or border
  // changes, these must follow, or clicks land on the wrong rows.
  int RowHeight() const { return MAS::TheSkin().font.Height() + 2; }
  // The screen height of the middle of visible row `row` of a list at y.
  int RowY(const ListBox& list, int row) const { return list.y() + 1 + row * RowHeight() + RowHeight() / 2; }
  // Counts whole rows inside a border of one pixel at top and bottom. With rows of 15 pixels, a
  // box 115 high has 113 / 15 = 7 rows, and the 8 pixels left over don't count.
  int VisibleRows(const ListBox& list) const { return (list.h() - 2) / RowHeight(); }
  // Call it after the test's other steps are queued: the close goes to the end of the script, and
  // a step queued behind it would come too late.
  void Run() {
    script().Call([this] { dialog.Close(); });
    dialog.Execute();
  }

  RecordingDialog dialog;
};

TEST_F(ListsTest, FirstInsertionSelectsEntryZeroAndReportsIt) {
  ListBox list;
  dialog.Add(list);
  EXPECT_EQ(list.Selection(), -1);
  list.InsertItem(new ListItem("a"));
  EXPECT_EQ(list.Selection(), 0);
  EXPECT_EQ(Changes(), (std::vector<Change>{{&list, 0}}));

  // Goes in before the selected "a". Index 0 stays selected and now means "b", without a second
  // report; the order becomes b, a, c.
  list.InsertItem(new ListItem("b"), 0);
  list.InsertItem(new ListItem("c"));
  EXPECT_EQ(Changes().size(), 1u);
  EXPECT_EQ(list.Selection(), 0);
  EXPECT_STREQ(list.GetItemText(0), "b");
  EXPECT_STREQ(list.GetItemText(2), "c");
}

TEST_F(ListsTest, InsertingBeforeTheSelectionKeepsItsIndex) {
  ListBox list;
  dialog.Add(list);
  Fill(list, 3);
  list.SetSelection(1);
  // Pushes the old entries down by one: index 1 held "1" and now holds "0". The selection is a
  // position and doesn't follow its entry.
  list.InsertItem(new ListItem("new"), 0);
  EXPECT_EQ(list.Selection(), 1);
  EXPECT_STREQ(list.GetItemText(1), "0");
  EXPECT_TRUE(Changes().empty());
}

// One deletion from a list of `size` entries. `reported` is true where the selected index itself
// changes, not where another entry merely moves into that index.
struct DeleteCase {
  const char* name;
  int size, selected, deleted;
  int expected_selection;
  bool reported;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.name; }

class ListDeleteTest : public ListsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(ListDeleteTest, KeepsTheIndexUnlessItFallsPastTheEnd) {
  const DeleteCase& c = GetParam();
  ListBox list;
  dialog.Add(list);
  Fill(list, c.size);
  list.SetSelection(c.selected);
  list.DeleteItem(c.deleted);
  EXPECT_EQ(list.Selection(), c.expected_selection);
  std::vector<Change> expected;
  // The report carries the new index, which is -1 once the list is empty.
  if (c.reported) expected.push_back({&list, c.expected_selection});
  EXPECT_EQ(Changes(), expected);
}

// In BeforeSelectedLast, deleting entry 0 of 3 leaves 2 entries, so index 2 is past the end, drops
// to 1 and is reported. In SelectedMiddle index 2 still exists among the 4 left, so nothing is
// reported although it now holds another entry. OutOfRange deletes index 3 of 3, which must change
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, ListDeleteTest,
                         ::testing::Values(DeleteCase{"BeforeSelection", 5, 2, 1, 2, false},
                                           DeleteCase{"SelectedMiddle", 5, 2, 2, 2, false},
                                           DeleteCase{"AfterSelection", 5, 2, 4, 2, false},
                                           DeleteCase{"SelectedLast", 5, 4, 4, 3, true},
                                           DeleteCase{"BeforeSelectedLast", 3, 2, 0, 1, true},
                                           DeleteCase{"OnlyEntry", 1, 0, 0, -1, true},
                                           DeleteCase{"OutOfRange", 3, 1, 3, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, DeleteAllItemsEmptiesSilentlyAndTheNextInsertionReportsAgain) {
  ListBox list;
  dialog.Add(list);
  Fill(list, 4);
  list.SetSelection(2);
  list.DeleteAllItems();
  EXPECT_EQ(list.Size(), 0);
  EXPECT_EQ(list.Selection(), -1);
  EXPECT_TRUE(Changes().empty());
  // The list is empty again, so this counts as a first insertion: it selects entry 0 and reports
  // it.
  list.InsertItem(new ListItem("x"));
  EXPECT_EQ(Changes(), (std::vector<Change>{{&list, 0}}));
}

TEST_F(ListsTest, SetSelectionIsSilentClearsWithMinusOneAndIgnoresOtherIndicesOutOfRange) {
  ListBox list;
  dialog.Add(list);
  Fill(list, 3);
  list.SetSelection(2);
  // With 3 entries the last index is 2, so 3 is just past the end. Both this and -2 must leave the
  // selection at 2; -1 alone clears it.
  list.SetSelection(3);
  list.SetSelection(-2);
  EXPECT_EQ(list.Selection(), 2);
  list.SetSelection(-1);
  EXPECT_EQ(list.Selection(), -1);
  EXPECT_TRUE(Changes().empty());
}

// Counts its living instances in a counter of the test's. The counter is held by reference and
// must outlive the list that deletes the items.
class CountedItem : public ListItem {
 public:
  explicit CountedItem(int& alive) : ListItem("counted"), alive_(alive) { ++alive_; }
  ~CountedItem() override { --alive_; }

 private:
  int& alive_;
};

TEST_F(ListsTest, OwnsItsItems) {
  int alive = 0;
  {
    // The inner scope ends the list's life while the counter is still there to be read. Deleting
    // index 9 frees nothing, and the last two items die with the list.
    ListBox list;
    for (int i = 0; i < 5; ++i) list.InsertItem(new CountedItem(alive));
    list.DeleteItem(1);
    EXPECT_EQ(alive, 4);
    list.DeleteItem(9);
    EXPECT_EQ(alive, 4);
    list.DeleteAllItems();
    EXPECT_EQ(alive, 0);
    list.InsertItem(new CountedItem(alive));
    list.InsertItem(new CountedItem(alive));
  }
  EXPECT_EQ(alive, 0);
}

TEST_F(ListsTest, AClickSelectsAndReportsOnlyAChange) {
  ListBox list;
  list.Setup(10, 10, 100, 115);
  dialog.Add(list);
  Fill(list, 3);
  // Again on the same entry, then below the last one.
  script().Click(40, RowY(list, 2)).Click(40, RowY(list, 2)).Click(40, RowY(list, 4));
  Run();
  EXPECT_EQ(list.Selection(), 2);
  EXPECT_EQ(Changes(), (std::vector<Change>{{&list, 2}}));
}

TEST_F(ListsTest, ARowCutByTheBottomEdgeIsNotClickable) {
  ListBox list;
  // Room for three whole rows and half of a fourth. With rows of 16 pixels the height is 58: the
  // whole rows cover offsets 1 to 48, and the click at offset 55 hits the cut one.
  list.Setup(10, 10, 100, 2 + 3 * RowHeight() + RowHeight() / 2);
  dialog.Add(list);
  Fill(list, 10);
  script().Click(40, list.y() + list.h() - 3);
  Run();
  EXPECT_EQ(list.Selection(), 0);
  EXPECT_TRUE(Changes().empty());
}

TEST_F(ListsTest, KeysMoveTheSelectionOfTheFocusedList) {
  ListBox list;
  list.Setup(10, 10, 100, 115);
  dialog.Add(list);
  Fill(list, 30);
  int page = VisibleRows(list);
  struct {
    int key;
    int expected;
  } steps[] = {{KEY_DOWN, 1}, {KEY_END, 29}, {KEY_DOWN, 29}, {KEY_PGUP, 29 - page},
               {KEY_HOME, 0}, {KEY_UP, 0},   {KEY_PGDN, page}};
  std::vector<Change> expected;
  for (const auto& s : steps) {
    script().Key(s.key);
    // A key that leaves the index where it was, such as Down on entry 29 or Up on entry 0, must
    // not be reported, so repeats are left out. The reports expected are 1, 29, 29 - page, 0 and
    // page.
    if (expected.empty() || expected.back().second != s.expected) expected.push_back({&list, s.expected});
  }
  Run();
  EXPECT_TRUE(list.HasFocus());
  EXPECT_EQ(Changes(), expected);
}

// A right click on a list: what it selects, in the order the program hears
// of it, and whether it asks for a context menu (with the entry under the
// pointer). A list of 30 in a 100 x 115 box, entry 1 selected.
struct RightClickCase {
  const char* name;
  std::function<void(ListsTest&, const ListBox&, MAS::Script&)> steps;
  int expected_selection;
  std::vector<std::pair<int, int>> expected_reports;  // (event, value)
};

void PrintTo(const RightClickCase& c, std::ostream* out) { *out << c.name; }

class ListRightClickTest : public ListsTest, public ::testing::WithParamInterface<RightClickCase> {};

TEST_P(ListRightClickTest, SelectsTheEntryUnderThePointerThenAsksForAMenu) {
  const RightClickCase& c = GetParam();
  ListBox list;
  list.Setup(10, 10, 100, 115);
  dialog.Add(list);
  Fill(list, 30);
  list.SetSelection(1);
  c.steps(*this, list, script());
  Run();
  EXPECT_EQ(list.Selection(), c.expected_selection);
  std::vector<std::pair<int, int>> reports;
  // EV_ACTIVATE is gathered too, though no case expects it, so that an unwanted double click makes
  // the comparison fail.
  for (const Reported& r : dialog.reported)
    if (r.widget == &list && (r.msg == EV_CHANGE || r.msg == MAS::EV_CONTEXTMENU || r.msg == MAS::EV_ACTIVATE))
      reports.push_back({r.msg, r.value});
  EXPECT_EQ(reports, c.expected_reports);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListRightClickTest,
    ::testing::Values(
        RightClickCase{"AnotherEntry",
                       [](ListsTest& t, const ListBox& l, MAS::Script& s) { s.Click(40, t.RowY(l, 3), 2); }, 3,
                       {{EV_CHANGE, 3}, {MAS::EV_CONTEXTMENU, 3}}},
        RightClickCase{"TheSelectedEntry",
                       [](ListsTest& t, const ListBox& l, MAS::Script& s) { s.Click(40, t.RowY(l, 1), 2); }, 1,
                       {{MAS::EV_CONTEXTMENU, 1}}},
        RightClickCase{"ReleasedOutsideTheList",
                       [](ListsTest& t, const ListBox& l, MAS::Script& s) {
                         // The press alone selects entry 4. The menu waits for the release, and a
                         // release outside the list asks for none.
                         s.Move(40, t.RowY(l, 4)).Press(2).Move(300, 300).Release(2);
                       },
                       4, {{EV_CHANGE, 4}}},
        RightClickCase{"OnTheScrollBar",
                       [](ListsTest&, const ListBox& l, MAS::Script& s) { s.Click(l.x() + l.w() - 6, l.y() + 60, 2); },
                       1, {}},
        // A right click between two left clicks on one entry: no double click.
        RightClickCase{"BetweenTwoClicks",
                       [](ListsTest& t, const ListBox& l, MAS::Script& s) {
                         // The first click moves the selection from 1 to 2. The right click finds
                         // its entry selected and only asks for the menu; the last click must not
                         // count as the second half of a double click.
                         s.Click(40, t.RowY(l, 2)).Click(40, t.RowY(l, 2), 2).Click(40, t.RowY(l, 2));
                       },
                       2, {{EV_CHANGE, 2}, {MAS::EV_CONTEXTMENU, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListsTest, ARightClickBelowTheEntriesAsksForAMenuOfNoEntry) {
  ListBox list;
  list.Setup(10, 10, 100, 115);
  dialog.Add(list);
  Fill(list, 2);
  script().Click(40, RowY(list, 5), 2);
  Run();
  EXPECT_EQ(list.Selection(), 0);
  EXPECT_TRUE(Changes().empty());
  ASSERT_EQ(dialog.Of(MAS::EV_CONTEXTMENU).size(), 1u);
  EXPECT_EQ(dialog.Of(MAS::EV_CONTEXTMENU)[0].value, -1);
}

class ListBoxExTest : public ListsTest {
 protected:
  // Runs before SetUp installs the kit, so it uses fixed sizes and leaves measuring by the skin to
  // the tests.
  ListBoxExTest() {
    list.Setup(10, 10, 150, 115);
    dialog.Add(list);
  }
  // Pixels of the shown screen in [x1, x2) on the middle line of visible
  // row `row` that differ from the list's background.
  int InkOnRow(int row, int x1, int x2) const {
    const MAS::Skin& s = MAS::TheSkin();
    // RowY knows nothing of column titles, so the header's height is added here.
    int y = RowY(list, row) + HeaderHeight(), ink = 0;
    for (int x = x1; x < x2; ++x)
      if (ShownR(x, y) != s.field.r() || ShownG(x, y) != s.field.g() || ShownB(x, y) != s.field.b()) ++ink;
    return ink;
  }
  // Follows the `columns` flag, not the list. A test that adds columns must set the flag as well,
  // or it probes and clicks one header too high.
  int HeaderHeight() const { return columns ? RowHeight() + 2 : 0; }

  MAS::ListBoxEx list;
  bool columns = false;
};

TEST_F(ListBoxExTest, WithoutColumnsItIsAPlainList) {
  Fill(list, 5);
  list.SetSelection(4);
  script().Click(40, RowY(list, 2));
  Run();
  EXPECT_EQ(list.Selection(), 2);
  EXPECT_GT(InkOnRow(0, 10, 40), 0);
}

TEST_F(ListBoxExTest, EachColumnShowsItsOwnTextCutToItsWidth) {
  list.AddColumn("Name", 30);
  list.AddColumn("Size", 60);
  columns = true;
  // Twelve Ws are far too wide for a column of 30 pixels, so text that isn't cut would run on into
  // the second column.
  auto* item = new ListItem("WWWWWWWWWWWW");
  item->SetText("1", 1);
  list.InsertItem(item);
  list.InsertItem(new ListItem("second"));
  // Moves the selection off row 0. InkOnRow compares with the field colour, so the selection's
  // colour on that row would count as ink.
  script().Click(40, RowY(list, 1) + HeaderHeight());
  Run();
  EXPECT_EQ(list.Selection(), 1);
  // One pixel of border and the first column's 30 put this at 10 + 1 + 30 = 41. The "1" must leave
  // ink in 41 to 52, and 53 to 100 must stay blank.
  int column1 = list.x() + 1 + 30;
  EXPECT_GT(InkOnRow(0, list.x() + 2, column1), 0);
  EXPECT_GT(InkOnRow(0, column1, column1 + 12), 0);
  EXPECT_EQ(InkOnRow(0, column1 + 12, column1 + 60), 0);
}

// The editor's frame list: 256 entries in a 100 x 115 box.
class FrameListTest : public ListsTest {
 protected:
  FrameListTest() {
    list.Setup(535, 50, 100, 115);
    dialog.Add(list);
    Fill(list, 256);
  }
  // The last row that shows whole; a row cut by the bottom edge takes no clicks.
  int LastRowY() const { return RowY(list, VisibleRows(list) - 1); }
  ListBox list;
};

TEST_F(FrameListTest, TheWheelReachesTheLastEntry) {
  // The two turns together ask for more than the list can scroll. It must stop with entry 255 on
  // the last whole row, where the click then finds it.
  script().Move(560, 100).Wheel(-30).Wheel(-100).Click(560, LastRowY());
  Run();
  EXPECT_EQ(list.Selection(), 255);
  EXPECT_EQ(Changes(), (std::vector<Change>{{&list, 255}}));
}

TEST_F(FrameListTest, DraggingTheThumbToTheBottomReachesTheLastEntry) {
  int bar_x = list.x() + list.w() - 6;
  // Ends 40 pixels below the list, so the thumb must stop at the end of its track while the
  // pointer goes on.
  script().Drag(bar_x, list.y() + 3, bar_x, list.y() + list.h() + 40).Click(560, LastRowY());
  Run();
  EXPECT_EQ(list.Selection(), 255);
}

TEST_F(FrameListTest, APressOnTheTrackPagesDown) {
  int bar_x = list.x() + list.w() - 6;
  // Hits the track near its bottom, below the thumb, which is still at the top. One page down puts
  // the entry numbered VisibleRows on row 0, and the click there reads that off.
  script().Click(bar_x, list.y() + list.h() - 4).Click(560, RowY(list, 0));
  Run();
  EXPECT_EQ(list.Selection(), VisibleRows(list));
}

TEST_F(FrameListTest, ShowsTheSelectionScrolledIntoView) {
  script().Call([this] { list.SetSelection(200); }).Wait(1);
  Run();
  const MAS::Skin& s = MAS::TheSkin();
  // Entry 200 lies below the view, so the list scrolls just far enough to show it on the last
  // whole row. The pixels at x = 615 are right of the short text and left of the scroll bar.
  int row = VisibleRows(list) - 1;
  EXPECT_EQ(ShownR(615, RowY(list, row)), s.select.r());
  EXPECT_EQ(ShownG(615, RowY(list, row)), s.select.g());
  EXPECT_EQ(ShownB(615, RowY(list, row)), s.select.b());
  EXPECT_EQ(ShownR(615, RowY(list, 0)), s.field.r());
  EXPECT_TRUE(Changes().empty());
}

}  // namespace
