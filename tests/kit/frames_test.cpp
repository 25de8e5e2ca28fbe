#include <gtest/gtest.h>

#include <algorithm>

#include "kit/clear_screen.h"
#include "kit/group_box.h"
#include "kit/label.h"
#include "kit/panel.h"
#include "kit/skin.h"
#include "kit_session.h"
#include "recording_dialog.h"
#include "rgb.h"

namespace {

using MAS::Panel;

// Frames over a ClearScreen on a root dialog; checks run while it shows.
class FramesTest : public KitSession {
 protected:
  void SetUp() override {
    KitSession::SetUp();
    dialog.Add(back);
  }

  // Runs the dialog for a tick, then `check` on what it shows.
  template <typename Check>
  void Show(Check check) {
    script().Wait(1).Call([&] {
      check();
      dialog.Close();
    });
    dialog.Execute();
  }

  Rgb Shown(int x, int y) { return PixelAt(driver().Shown(), x, y); }
  Rgb Back() const { return Of(MAS::TheSkin().back); }

  RecordingDialog dialog;
  MAS::ClearScreen back;
};

TEST_F(FramesTest, SkinBitmapFramesThePanelWithCornersKeptAndEdgesStretched) {
  const MAS::Bitmap* groove = MAS::TheSkin().GetBitmap("PANEL_GROOVE");
  ASSERT_NE(groove, nullptr) << "the default skin ships PANEL_GROOVE";
  Panel panel;
  panel.Setup(100, 100, 200, 60);
  panel.SetBitmap("PANEL_GROOVE");
  dialog.Add(panel);
  const int bw = groove->w(), bh = groove->h(), third_w = bw / 3, third_h = bh / 3;
  // What the panel should show for a pixel of the bitmap.
  auto source = [&](int bx, int by) {
    Rgb rgb = PixelAt(groove->bmp(), bx, by);
    return rgb == Rgb{255, 0, 255} ? Back() : rgb;
  };
  Show([&] {
    for (int i = 0; i < third_w; ++i)
      for (int j = 0; j < third_h; ++j) {
        SCOPED_TRACE(::testing::Message() << "corner pixel " << i << "," << j);
        EXPECT_EQ(Shown(100 + i, 100 + j), source(i, j));
        EXPECT_EQ(Shown(299 - i, 100 + j), source(bw - 1 - i, j));
        EXPECT_EQ(Shown(100 + i, 159 - j), source(i, bh - 1 - j));
        EXPECT_EQ(Shown(299 - i, 159 - j), source(bw - 1 - i, bh - 1 - j));
      }
    for (int along : {20, 100, 170}) {
      for (int j = 0; j < third_h; ++j) {
        SCOPED_TRACE(::testing::Message() << "edge pixel " << j << " at " << along);
        EXPECT_EQ(Shown(100 + along, 100 + j), source(bw / 2, j));
        EXPECT_EQ(Shown(100 + along, 159 - j), source(bw / 2, bh - 1 - j));
      }
    }
    for (int along : {10, 30, 50}) {
      for (int i = 0; i < third_w; ++i) {
        SCOPED_TRACE(::testing::Message() << "side pixel " << i << " at " << along);
        EXPECT_EQ(Shown(100 + i, 100 + along), source(i, bh / 2));
        EXPECT_EQ(Shown(299 - i, 100 + along), source(bw - 1 - i, bh / 2));
      }
    }
  });
}

TEST_F(FramesTest, PanelWithoutSkinBitmapDrawsAGroove) {
  const MAS::Skin& skin = MAS::TheSkin();
  Panel panel;
  panel.Setup(100, 100, 200, 60);
  panel.SetBitmap("NO_SUCH_BITMAP");
  dialog.Add(panel);
  Show([&] {
    EXPECT_EQ(Shown(150, 100), Of(skin.shadow));
    EXPECT_EQ(Shown(150, 101), Of(skin.light));
    EXPECT_EQ(Shown(299, 130), Of(skin.light));
    EXPECT_EQ(Shown(298, 130), Of(skin.shadow));
    EXPECT_EQ(Shown(200, 130), Back());
  });
}

// A label across the panel's left edge: its background is the panel's edge
// on one side and the screen's background on the other.
TEST_F(FramesTest, LabelShowsThePanelBeneathIt) {
  Panel panel;
  panel.Setup(100, 100, 200, 60);
  panel.SetBitmap("PANEL_GROOVE");
  MAS::Label label;
  label.Setup(90, 120, 0, 0, 0, 0, "Hello");
  dialog.Add(panel);
  dialog.Add(label);
  Show([&] {
    ASSERT_GT(label.x() + label.w(), 102);
    // The top row of a line holds no glyph of a plain word.
    const int y = label.y();
    EXPECT_EQ(Shown(91, y), Back());
    EXPECT_EQ(Shown(100, y), Shown(100, 150));
    EXPECT_EQ(Shown(101, y), Shown(101, 150));
    EXPECT_NE(Shown(100, 150), Back()) << "the panel's edge is drawn";
  });
}

TEST_F(FramesTest, GroupBoxDrawsItsTitleInAGapOfItsFrame) {
  const MAS::Skin& skin = MAS::TheSkin();
  MAS::GroupBox group;
  group.Setup(100, 100, 200, 80, 0, 0, "Object values");
  dialog.Add(group);
  const int line = 100 + skin.font.Height() / 2;
  const int title_w = skin.font.TextWidth("Object values");
  Show([&] {
    EXPECT_EQ(Shown(102, line), Of(skin.shadow));
    EXPECT_EQ(Shown(290, line), Of(skin.shadow));
    EXPECT_EQ(Shown(100, 150), Of(skin.shadow));
    EXPECT_EQ(Shown(299, 150), Of(skin.shadow));
    EXPECT_EQ(Shown(200, 179), Of(skin.shadow));
    EXPECT_EQ(Shown(200, 140), Back()) << "the inside shows what lies beneath";
    int darkest = 255;
    for (int x = 100; x < 100 + 20 + title_w; ++x)
      for (int y = 100; y < 100 + skin.font.Height(); ++y) darkest = std::min(darkest, ShownR(x, y));
    EXPECT_LT(darkest, 100) << "no title drawn";
    // The line leaves a gap for the title's first letter to stand in.
    EXPECT_NE(Shown(108 + skin.font.TextWidth("O") / 2, line), Of(skin.shadow));
  });
}

}  // namespace
