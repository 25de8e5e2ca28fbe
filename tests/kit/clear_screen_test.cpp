/*
 * Checks that a ClearScreen paints the whole root dialog in the skin's background colour and that
 * the pointer arriving on it is reported like on other widgets.
 */
#include <gtest/gtest.h>

#include "kit/button.h"
#include "kit/clear_screen.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"

namespace {

class ClearScreenTest : public KitSession {};

TEST_F(ClearScreenTest, CoversTheWholeRootDialogWithTheBackgroundColour) {
  RecordingDialog dialog;
  MAS::ClearScreen back;
  // No Setup is called: the widget takes the size of the dialog by itself.
  dialog.Add(back);
  const MAS::Color colour = MAS::TheSkin().back;
  script().Wait(1).Call([&] {
    EXPECT_EQ(back.w(), 640);
    EXPECT_EQ(back.h(), 480);
    // The four corner pixels and the centre stand for the whole area; 639 and 479 are the last
    // column and row.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 479}, {639, 479}, {320, 240}}) {
      EXPECT_EQ(ShownR(x, y), colour.r()) << x << "," << y;
      EXPECT_EQ(ShownG(x, y), colour.g()) << x << "," << y;
      EXPECT_EQ(ShownB(x, y), colour.b()) << x << "," << y;
    }
    dialog.Close();
  });
  dialog.Execute();
}

// The editor closes an open menu when the pointer comes back over the
// background.
TEST_F(ClearScreenTest, PointerComingBackOverItIsReported) {
  RecordingDialog dialog;
  MAS::ClearScreen back;
  MAS::Button button;
  button.Setup(100, 100, 80, 25, 0, 0, "OK");
  dialog.Add(back);
  dialog.Add(button);
  // The first move lands on the button, which was added later and so lies on top; the second
  // leaves it for the background.
  script().Move(120, 110).Move(300, 200).Call([&] { dialog.Close(); });
  dialog.Execute();
  std::vector<Reported> arrivals = dialog.Of(MAS::EV_GOTMOUSE);
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_EQ(arrivals[0].widget, &button);
  EXPECT_EQ(arrivals[1].widget, &back);
}

}  // namespace
