// A double click is two presses close in time (the driver's clock) and place,
// whatever the tick rate; list boxes report one as EV_ACTIVATE.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/double_click.h"

#include "kit/list_box.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"

namespace {

using MAS::EV_ACTIVATE;

struct Clicks {
  const char* name;
  int logic_fps;
  int gap_ms;      // from the first press to the second
  int dx;          // the second press this far right of the first
  int second_row;  // the row of the second press
  bool activated;
};

class DoubleClickTest : public KitSession, public ::testing::WithParamInterface<Clicks> {
 protected:
  DoubleClickTest() {
    config_path_ = WriteConfig(DefaultConfig() + "logic_fps = " + std::to_string(GetParam().logic_fps) + "\n");
  }
};

// A click is three steps (move, press, release), one tick each.
TEST_P(DoubleClickTest, ListsReportTwoPressesCloseInTimeAndPlaceOnOneEntry) {
  const Clicks& c = GetParam();
  RecordingDialog dialog;
  MAS::ListBox list;
  list.Setup(100, 100, 200, 200);
  for (const char* name : {"a", "b", "c"}) list.InsertItem(new MAS::ListItem(name));
  dialog.Add(list);
  MAS::Point first = list.RowCentre(0), second = list.RowCentre(c.second_row);
  int gap_ticks = c.gap_ms * c.logic_fps / 1000;
  ASSERT_GE(gap_ticks, 3) << "the case's gap is shorter than a click";
  script().Click(first.x, first.y);
  if (gap_ticks > 3) script().Wait(gap_ticks - 3);
  script().Click(second.x + c.dx, second.y);
  script().Call([&] { dialog.Close(); });
  dialog.Execute();
  EXPECT_EQ(dialog.Count(list, EV_ACTIVATE), c.activated ? 1 : 0);
  if (c.activated) {
    EXPECT_EQ(dialog.Of(EV_ACTIVATE).front().value, c.second_row);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubleClickTest,
    ::testing::Values(Clicks{"OrdinaryPace", 50, 300, 0, 0, true}, Clicks{"AtTheLimit", 50, 400, 0, 0, true},
                      Clicks{"TooSlow", 50, 420, 0, 0, false}, Clicks{"FastTicksOrdinaryPace", 200, 300, 0, 0, true},
                      Clicks{"FastTicksTooSlow", 200, 405, 0, 0, false},
                      Clicks{"SlowTicksOrdinaryPace", 10, 300, 0, 0, true},
                      Clicks{"WithinTheSlack", 50, 200, MAS::DoubleClick::kDoubleClickSlack, 0, true},
                      Clicks{"BeyondTheSlack", 50, 200, MAS::DoubleClick::kDoubleClickSlack + 1, 0, false},
                      Clicks{"OnAnotherEntry", 50, 200, 0, 1, false}),
    [](const auto& info) { return info.param.name; });

class RepeatedClicksTest : public KitSession {};

// Clicks in quick succession pair up: a third click is a first one again.
TEST_F(RepeatedClicksTest, EveryOtherQuickClickEndsADoubleClick) {
  RecordingDialog dialog;
  MAS::ListBox list;
  list.Setup(100, 100, 200, 200);
  list.InsertItem(new MAS::ListItem("a"));
  dialog.Add(list);
  MAS::Point row = list.RowCentre(0);
  std::vector<int> activations;
  for (int i = 0; i < 4; ++i)
    script().Click(row.x, row.y).Call([&] { activations.push_back(dialog.Count(list, EV_ACTIVATE)); });
  script().Call([&] { dialog.Close(); });
  dialog.Execute();
  EXPECT_EQ(activations, (std::vector<int>{0, 1, 1, 2}));
}

// Entries that change between two presses make them two single clicks.
TEST_F(RepeatedClicksTest, ChangedEntriesStartOver) {
  RecordingDialog dialog;
  MAS::ListBox list;
  list.Setup(100, 100, 200, 200);
  list.InsertItem(new MAS::ListItem("a"));
  dialog.Add(list);
  MAS::Point row = list.RowCentre(0);
  script().Click(row.x, row.y).Call([&] { list.InsertItem(new MAS::ListItem("b")); }).Click(row.x, row.y);
  script().Call([&] { dialog.Close(); });
  dialog.Execute();
  EXPECT_EQ(dialog.Count(list, EV_ACTIVATE), 0);
}

}  // namespace
