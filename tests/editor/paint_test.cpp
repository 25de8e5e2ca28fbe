// Single-bitmap mode: the picture alone with its green frame, the Pen on
// the paint layer and the pink mask, the colour picker, and MERGE, CLEAR
// and COLOR.
#include <gtest/gtest.h>

#include "app/lifetime.h"
#include "app/main_window.h"
#include "canvas/input_state.h"
#include "canvas/paint.h"
#include "canvas/pinkmap.h"
#include "canvas/view.h"
#include "commands/popup_state.h"
#include "document/document.h"
#include "document/operations.h"
#include "editor_session.h"
#include "kit/slider.h"
#include "sprite/mask_color.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }
Rgb RgbOf(int c) { return {getr(c), getg(c), getb(c)}; }

const Rgb kGrey{128, 128, 128}, kPink{255, 0, 255}, kGreen{0, 200, 0};

class Painting : public EditorSession {
 protected:
  // Objects a and b of 20 x 10 and c of 30 x 10, grey; a selected, in
  // single-bitmap mode.
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"a", "b", "c"});
    for (int i = 0; i < 3; ++i) {
      tile[i]->Create(i == 2 ? 30 : 20, 10);
      tile[i]->Clear(MAS::Color(128, 128, 128));
      tile[i]->hasbitmap = true;
    }
    dlg->objlist.SetSelection(0);
    PickMenu(1, 0);
    color = makecol(0, 200, 0);
  }
  static int X(int mx) { return dlg->canvas.x() + mx; }
  static int Y(int my) { return dlg->canvas.y() + my; }
  // The canvas pixel over the 20 x 10 picture's pixel (px, py), at zoom 1
  // without a pan.
  static int OverX(int px) { return X(200 + px - 10); }
  static int OverY(int py) { return Y(150 + py - 5); }
  static Rgb Layer(int px, int py) { return RgbOf(drawlayer.GetPixel(px, py)); }
  static Rgb Picture(int i, int px, int py) { return RgbOf(tile[i]->GetPixel(px, py)); }
  Rgb Shown(int x, int y) { return RgbOf(getpixel(driver().Shown(), x, y)); }
};

TEST_F(Painting, TheSelectedPictureIsShownAloneInItsGreenFrame) {
  tile[1]->Create(11, 10);
  tile[1]->Clear(MAS::Color(255, 0, 0));
  tile[1]->visible[0] = 0;  // hidden in the frame: shown all the same
  dlg->objlist.SetSelection(1);
  script().Call([] { dlg->canvas.Redraw(); }).Wait(1);
  Run();
  const Rgb green{0, 255, 0}, red{255, 0, 0};
  const struct {
    int x, y;
    Rgb want;
  } cases[] = {{194, 144, green}, {206, 155, green}, {194, 155, green}, {206, 144, green}, {200, 144, green},
               {195, 145, red},   {205, 154, red},   {193, 148, {0, 0, 0}}, {207, 148, {0, 0, 0}}};
  for (const auto& c : cases) EXPECT_EQ(Shown(X(c.x), Y(c.y)), c.want) << c.x << ", " << c.y;
}

TEST_F(Painting, APenPressOfOneTickDrawsNothingAndOfTwoTicksOnePixel) {
  script().Move(OverX(13), OverY(7)).Press(1).Release(1).Wait(1).Call([] {
    EXPECT_EQ(Layer(13, 7), kPink);
    EXPECT_EQ(lpx, -100);
  });
  script().Press(1).Wait(1).Release(1).Wait(1);
  Run();
  EXPECT_EQ(Layer(13, 7), kGreen);
  for (auto [x, y] : {std::pair{12, 7}, {14, 7}, {13, 6}, {13, 8}}) EXPECT_EQ(Layer(x, y), kPink) << x << ", " << y;
  EXPECT_EQ(Picture(0, 13, 7), kGrey);  // the picture waits for MERGE
  EXPECT_EQ(Shown(OverX(13), OverY(7)), kGreen);
}

TEST_F(Painting, AStrokeInTheMaskColourMarksTheMaskAndMergeMakesThePixelsPink) {
  script().Call([] { color = maskcolor(); });
  script().Move(OverX(2), OverY(5)).Press(1).Wait(1);
  for (int px = 4; px <= 16; px += 4) script().Move(OverX(px), OverY(5));
  script().Wait(1).Release(1).Wait(1).Call([&] {
    EXPECT_EQ(Layer(8, 5), kPink);                       // no paint
    EXPECT_EQ(Shown(OverX(8), OverY(5)), (Rgb{0, 0, 0}));  // shown in the background colour
    EXPECT_EQ(Shown(OverX(8), OverY(4)), kGrey);
  });
  ClickOn(dlg->mergebutton);
  script().Wait(1);
  Run();
  for (int px = 2; px <= 14; ++px) EXPECT_EQ(Picture(0, px, 5), kPink) << px;
  EXPECT_EQ(Picture(0, 8, 4), kGrey);
  EXPECT_EQ(Picture(0, 1, 5), kGrey);
  EXPECT_EQ(pinkmap.data[5 * pinkmap.w + 8], 0);  // the mask is emptied
}

TEST_F(Painting, MergeWritesThePaintThenTheMask) {
  script().Call([] {
    fitpaintlayer(20, 10);
    drawlayer.PutPixel(3, 3, color);
    drawlayer.PutPixel(4, 4, color);
    pinkmap.Line(4, 4, 5, 4);
  });
  ClickOn(dlg->mergebutton);
  Run();
  EXPECT_EQ(Picture(0, 3, 3), kGreen);
  EXPECT_EQ(Picture(0, 4, 4), kPink);  // painted and marked ends transparent
  EXPECT_EQ(Picture(0, 5, 4), kPink);
  EXPECT_EQ(Picture(0, 6, 4), kGrey);
  EXPECT_EQ(Layer(3, 3), kPink);
  EXPECT_EQ(Picture(1, 3, 3), kGrey);  // only the selected picture
}

TEST_F(Painting, ClearThrowsThePaintAwayAndLeavesThePicture) {
  script().Move(OverX(5), OverY(5)).Press(1).Wait(1).Move(OverX(9), OverY(5)).Wait(1).Release(1).Wait(1);
  script().Call([] {
    EXPECT_EQ(Layer(7, 5), kGreen);
    pinkmap.Line(0, 0, 3, 0);
  });
  ClickOn(dlg->clearbutton);
  script().Wait(1);
  Run();
  EXPECT_EQ(Layer(7, 5), kPink);
  EXPECT_EQ(pinkmap.data[1], 0);
  EXPECT_EQ(Picture(0, 7, 5), kGrey);
  EXPECT_EQ(Shown(OverX(7), OverY(5)), kGrey);
  EXPECT_EQ(Shown(OverX(1), OverY(0)), kGrey);
}

TEST_F(Painting, TheLayerOutlivesAModeSwitchAndAPictureOfTheSameSizeButNotAnotherSize) {
  script().Move(OverX(13), OverY(7)).Press(1).Wait(1).Release(1).Wait(1);
  PickMenu(1, 1);
  PickMenu(1, 0);
  script().Call([] { EXPECT_EQ(Layer(13, 7), kGreen); });
  script().Call([] {
    dlg->objlist.SetSelection(1);
    dlg->HandleEvent(dlg->objlist, MAS::EV_CHANGE, 0, 0);
  });
  script().Wait(1).Call([] { EXPECT_EQ(Layer(13, 7), kGreen); });
  script().Call([] {
    dlg->objlist.SetSelection(2);
    dlg->HandleEvent(dlg->objlist, MAS::EV_CHANGE, 0, 0);
  });
  script().Wait(1);
  Run();
  EXPECT_EQ(drawlayer.w(), 30);
  EXPECT_EQ(Layer(13, 7), kPink);
}

TEST_F(Painting, TheMiddleButtonPicksFromTheLayerThenThePictureAndKeepsTheColourOutsideBoth) {
  script().Move(OverX(13), OverY(7)).Press(1).Wait(1).Release(1).Wait(1);
  script().Call([] {
    color = makecol(1, 2, 3);
    tile[0]->PutPixel(4, 4, MAS::Color(10, 20, 30));
  });
  script().Move(OverX(13), OverY(7)).Press(3).Release(3).Wait(1).Call([&] {
    EXPECT_EQ(RgbOf(color), kGreen);
    EXPECT_EQ(Shown(dlg->colbox.x() + 15, dlg->colbox.y() + 15), kGreen);  // the swatch shows it
  });
  script().Move(OverX(4), OverY(4)).Press(3).Release(3).Wait(1).Call([] {
    EXPECT_EQ(RgbOf(color), (Rgb{10, 20, 30}));
  });
  script().Move(X(350), Y(150)).Press(3).Release(3).Wait(1);
  Run();
  EXPECT_EQ(RgbOf(color), (Rgb{10, 20, 30}));
}

TEST_F(Painting, ColorChoosesThePensColourAndCancellingKeepsIt) {
  ClickOn(dlg->colorbutton);
  script().Wait(1).Call([] {
    EXPECT_TRUE(popupped);
    EXPECT_STREQ(TopDialog()->GetText(), "Select color");
  });
  script().Key(KEY_ESC, 27).Wait(1).Call([] {
    EXPECT_EQ(RgbOf(color), kGreen);
    EXPECT_FALSE(popupped);
  });
  ClickOn(dlg->colorbutton);
  script().Wait(1).Call([] {
    const int pink[] = {255, 0, 255};
    int channel = 0;
    for (MAS::Widget* w : TopDialog()->Children())
      if (auto* slider = dynamic_cast<MAS::Slider*>(w)) slider->SetPosition(pink[channel++]);
    ASSERT_EQ(channel, 3);
  });
  script().Key(KEY_ENTER, '\r').Wait(1);
  // Now the Pen marks the mask instead of painting.
  script().Move(OverX(13), OverY(7)).Press(1).Wait(1).Release(1).Wait(1);
  Run();
  EXPECT_TRUE(ismaskcolor(color));
  EXPECT_FALSE(popupped);
  EXPECT_EQ(Layer(13, 7), kPink);
  EXPECT_EQ(pinkmap.data[7 * pinkmap.w + 13], 1);
  EXPECT_EQ(pinkmap.data[7 * pinkmap.w + 12], 0);  // held still, it marks the one pixel under it
}

// The mask of a large picture takes up to 64 MB: without it the editor
// says so once, erases nothing, and paints and draws on.
TEST_F(Painting, WithoutMemoryForTheMaskTheEditorSaysSoOnceAndGoesOn) {
  unsigned char* (*const kept)(std::size_t) = newcells;
  newcells = [](std::size_t) -> unsigned char* { return nullptr; };
  script().Wait(1);
  ExpectMessage("Paint", {"There is not enough memory for the pink mask of this picture:",
                          "painting in the mask colour erases nothing in it.", ""});
  script().Call([] { color = maskcolor(); });
  script().Move(OverX(2), OverY(5)).Press(1).Wait(1).Move(OverX(9), OverY(5)).Wait(1).Release(1).Wait(1);
  script().Call([] { color = makecol(0, 200, 0); });
  script().Move(OverX(2), OverY(7)).Press(1).Wait(1).Move(OverX(9), OverY(7)).Wait(1).Release(1).Wait(2);
  script().Call([&] {
    EXPECT_EQ(Shown(OverX(5), OverY(5)), kGrey);
    EXPECT_EQ(Shown(OverX(5), OverY(7)), kGreen);
  });
  ClickOn(dlg->mergebutton);
  // A picture of another size finds no memory for its mask either: told already.
  script().Call([] {
    dlg->objlist.SetSelection(2);
    dlg->HandleEvent(dlg->objlist, MAS::EV_CHANGE, 0, 0);
  });
  script().Wait(3).Call([] {
    EXPECT_EQ(TopDialog(), dlg);
    EXPECT_EQ(drawlayer.w(), 30);
  });
  Run();
  newcells = kept;
  EXPECT_EQ(pinkmap.data, nullptr);
  EXPECT_EQ(Picture(0, 5, 5), kGrey);
  EXPECT_EQ(Picture(0, 5, 7), kGreen);
}

TEST_F(Painting, StoppingTheEditorReleasesThePaintLayerWhileAllegroIsStillThere) {
  script().Move(OverX(13), OverY(7)).Press(1).Wait(1).Release(1).Wait(1);
  Run();
  ASSERT_TRUE(drawlayer);
  stopeditor();
  EXPECT_FALSE(drawlayer);
  starteditor();  // for the fixture to stop again
}

}  // namespace
