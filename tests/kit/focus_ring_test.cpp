// The ring around a widget without a border of its own: it shows while
// that widget has the focus and leaves no pixel behind once the focus goes.
#include <gtest/gtest.h>

#include <utility>

#include "kit/button.h"
#include "kit/clear_screen.h"
#include "kit/focus_ring.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"

namespace {

// Every pixel its own, as the editor's canvas is.
class Pad : public MAS::Widget {
 public:
  bool MsgWantfocus() override { return true; }
  void Draw(MAS::Bitmap& canvas) override { canvas.Clear(MAS::Color(10, 200, 30)); }
};

class FocusRingTest : public KitSession {
 protected:
  bool ShownIs(int x, int y, MAS::Color c) const {
    return ShownR(x, y) == c.r() && ShownG(x, y) == c.g() && ShownB(x, y) == c.b();
  }
  // The ring's four sides at their middles and corners, and the pad's edge
  // just inside them.
  void ExpectRing(bool shown) const {
    const MAS::Color ring = shown ? MAS::TheSkin().select : MAS::TheSkin().back;
    for (auto [x, y] : {std::pair{99, 79}, {160, 79}, {220, 79}, {220, 120}, {220, 160}, {160, 160}, {99, 160},
                        {99, 120}})
      EXPECT_TRUE(ShownIs(x, y, ring)) << x << "," << y << (shown ? " shows no ring" : " keeps a ring");
    for (auto [x, y] : {std::pair{100, 80}, {219, 80}, {219, 159}, {100, 159}})
      EXPECT_TRUE(ShownIs(x, y, MAS::Color(10, 200, 30))) << x << "," << y << " is not the pad's";
  }
};

TEST_F(FocusRingTest, ShowsAroundTheWidgetWhileItHasTheFocusOnly) {
  RecordingDialog dialog;
  MAS::ClearScreen back;
  MAS::Button button;  // the first to want the focus, it has it at the start
  MAS::FocusRing ring;
  Pad pad;
  button.Setup(300, 300, 80, 25, 0, 0, "OK");
  pad.Setup(100, 80, 120, 80);
  ring.Surround(pad);
  dialog.Add(back);
  dialog.Add(button);
  dialog.Add(ring);
  dialog.Add(pad);
  script().Wait(1).Call([&] { ExpectRing(false); });
  script().Click(150, 100).Wait(1).Call([&] {
    EXPECT_TRUE(pad.HasFocus());
    ExpectRing(true);
  });
  script().Click(320, 310).Wait(1).Call([&] {
    EXPECT_TRUE(button.HasFocus());
    ExpectRing(false);
    dialog.Close();
  });
  dialog.Execute();
}

}  // namespace
