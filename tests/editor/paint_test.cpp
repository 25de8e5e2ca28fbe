// Single-bitmap mode: the picture alone with its green frame, the Pen on
// the paint layer and the pink mask, the colour picker at every zoom and
// pan, MERGE, CLEAR and COLOR, and the canvas with no picture to show.
#include <gtest/gtest.h>

#include <memory>

#include "app/lifetime.h"
#include "canvas/input_state.h"
#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "document/popup_state.h"
#include "document/session.h"
#include "editor_session.h"
#include "kit/slider.h"
#include "sprite/mask_color.h"
#include "tests/address_space_limit.h"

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
    session.paint.color = makecol(0, 200, 0);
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
    EXPECT_FALSE(dlg->canvas.pentool().stroking());
  });
  script().Press(1).Wait(1).Release(1).Wait(1);
  Run();
  EXPECT_EQ(Layer(13, 7), kGreen);
  for (auto [x, y] : {std::pair{12, 7}, {14, 7}, {13, 6}, {13, 8}}) EXPECT_EQ(Layer(x, y), kPink) << x << ", " << y;
  EXPECT_EQ(Picture(0, 13, 7), kGrey);  // the picture waits for MERGE
  EXPECT_EQ(Shown(OverX(13), OverY(7)), kGreen);
}

TEST_F(Painting, AStrokeInTheMaskColourMarksTheMaskAndMergeMakesThePixelsPink) {
  script().Call([] { session.paint.color = maskcolor(); });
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

// Had the cells been drawn black, or not at all, a black background would
// not show it.
TEST_F(Painting, MarkedCellsShowInTheBackgroundColour) {
  const Rgb background{30, 60, 90};
  script().Call([&] {
    dlg->bgredslider.SetPosition(background.r);
    dlg->bggreenslider.SetPosition(background.g);
    dlg->bgblueslider.SetPosition(background.b);
    session.paint.color = maskcolor();
  });
  script().Move(OverX(3), OverY(4)).Press(1).Wait(1).Move(OverX(12), OverY(4)).Wait(1).Release(1).Wait(1);
  Run();
  for (int px = 3; px <= 12; ++px) EXPECT_EQ(Shown(OverX(px), OverY(4)), background) << px;
  EXPECT_EQ(Shown(OverX(8), OverY(5)), kGrey);
  EXPECT_EQ(Shown(OverX(-3), OverY(4)), background);  // beside the picture, for comparison
}

// px = (mx - offx - 200) / zoom + w / 2, one division: the frame's
// conversion divides the pan on its own and lands elsewhere in these cases.
TEST_F(Painting, ThePenAndThePickerTakePicturePixelsAtEveryZoomAndPan) {
  struct Case {
    int zoom, offx, offy, mx, my, px, py;
  };
  const Case cases[] = {
      {2, 0, 0, 205, 149, 12, 5},
      {2, 5, -3, 214, 151, 14, 7},   // the frame's conversion: 15, 6
      {4, -7, 6, 170, 140, 5, 1},    // the frame's conversion: 4, 2
  };
  for (const Case& c : cases) {
    const Rgb marker{c.px, c.py, 99};
    script().Call([c, marker] {
      zoom = c.zoom;
      offx = c.offx;
      offy = c.offy;
      tile[0]->PutPixel(c.px, c.py, MAS::Color(marker.r, marker.g, marker.b));
      session.paint.color = makecol(0, 200, 0);
    });
    script().Move(X(c.mx), Y(c.my)).Press(3).Release(3).Wait(1).Call([c, marker] {
      SCOPED_TRACE(testing::Message() << "picker at zoom " << c.zoom << ", pan " << c.offx << ", " << c.offy);
      EXPECT_EQ(RgbOf(session.paint.color), marker);
      session.paint.color = makecol(0, 200, 0);
    });
    script().Press(1).Wait(1).Release(1).Wait(1).Call([c] {
      SCOPED_TRACE(testing::Message() << "Pen at zoom " << c.zoom << ", pan " << c.offx << ", " << c.offy);
      EXPECT_EQ(Layer(c.px, c.py), kGreen);
      for (auto [x, y] : {std::pair{c.px - 1, c.py}, {c.px + 1, c.py}, {c.px, c.py - 1}, {c.px, c.py + 1}})
        EXPECT_EQ(Layer(x, y), kPink) << x << ", " << y;
    });
  }
  Run();
}

TEST_F(Painting, MergeWritesThePaintThenTheMask) {
  script().Call([] {
    fitpaintlayer(20, 10);
    drawlayer.PutPixel(3, 3, session.paint.color);
    drawlayer.PutPixel(4, 4, session.paint.color);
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
    session.paint.color = makecol(1, 2, 3);
    tile[0]->PutPixel(4, 4, MAS::Color(10, 20, 30));
  });
  script().Move(OverX(13), OverY(7)).Press(3).Release(3).Wait(1).Call([&] {
    EXPECT_EQ(RgbOf(session.paint.color), kGreen);
    EXPECT_EQ(Shown(dlg->colbox.x() + 15, dlg->colbox.y() + 15), kGreen);  // the swatch shows it
  });
  script().Move(OverX(4), OverY(4)).Press(3).Release(3).Wait(1).Call([] {
    EXPECT_EQ(RgbOf(session.paint.color), (Rgb{10, 20, 30}));
  });
  script().Move(X(350), Y(150)).Press(3).Release(3).Wait(1);
  Run();
  EXPECT_EQ(RgbOf(session.paint.color), (Rgb{10, 20, 30}));
}

TEST_F(Painting, ColorChoosesThePensColourAndCancellingKeepsIt) {
  ClickOn(dlg->colorbutton);
  script().Wait(1).Call([] {
    EXPECT_TRUE(popupped);
    EXPECT_STREQ(TopDialog()->GetText(), "Select color");
  });
  script().Key(KEY_ESC, 27).Wait(1).Call([] {
    EXPECT_EQ(RgbOf(session.paint.color), kGreen);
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
  EXPECT_TRUE(ismaskcolor(session.paint.color));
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
  script().Call([] { session.paint.color = maskcolor(); });
  script().Move(OverX(2), OverY(5)).Press(1).Wait(1).Move(OverX(9), OverY(5)).Wait(1).Release(1).Wait(1);
  script().Call([] { session.paint.color = makecol(0, 200, 0); });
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

// A picture of 4096 x 4096 (64 MB). The undo steps share its pixels, so
// the merge, which changes it, needs a copy of them; undo needs a copy of
// the paint layer it puts back. Without memory each says so and changes
// nothing; once memory is back the merge is kept as a step, and undo and
// redo give back whole pictures, redo needing no memory at all.
class LargePainting : public EditorSession {
 protected:
  void SetUp() override {
    // The session first: TearDown shuts it down, skipped or not.
    EditorSession::SetUp();
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    MakeObjects({"a"});
    tile[0]->Create(4096, 4096);
    tile[0]->Clear(MAS::Color(128, 128, 128));
    tile[0]->hasbitmap = true;
    dlg->objlist.SetSelection(0);
    PickMenu(1, 0);
  }
  // Undo's and redo's copies, 64 MB each, find no room in 32 MB.
  MAS::Script& RunOutOfMemory() {
    return script().Call([this] { limit_ = std::make_unique<AddressSpaceLimit>(32u << 20); });
  }
  MAS::Script& GiveMemoryBack() {
    return script().Call([this] { limit_.reset(); });
  }
  static void ExpectWholePicture(Rgb at33) {
    ASSERT_TRUE(tile[0]->hasbitmap);
    ASSERT_TRUE(*tile[0]) << "a picture marked as there, without its pixels";
    EXPECT_EQ(tile[0]->w(), 4096);
    EXPECT_EQ(RgbOf(tile[0]->GetPixel(3, 3)), at33);
    EXPECT_EQ(RgbOf(tile[0]->GetPixel(4000, 4000)), kGrey);
  }
  std::unique_ptr<AddressSpaceLimit> limit_;
};

TEST_F(LargePainting, ChangesWithoutMemorySaySoAndChangeNothing) {
  script().Call([] {
    fitpaintlayer(4096, 4096);
    drawlayer.PutPixel(3, 3, makecol(0, 200, 0));
  });
  RunOutOfMemory();
  ClickOn(dlg->mergebutton);
  ExpectMessage("Error", {"There is not enough memory to finish that.", "", ""});
  script().Call([] {
    ExpectWholePicture(kGrey);
    EXPECT_EQ(RgbOf(drawlayer.GetPixel(3, 3)), kGreen) << "the paint was lost";
    EXPECT_NE(session.history.undoname(), "merge a") << "a merge that never happened was kept as a step";
  });
  GiveMemoryBack();
  ClickOn(dlg->mergebutton);
  script().Call([] { ExpectWholePicture(kGreen); });
  RunOutOfMemory();
  script().Ctrl('z').Wait(1);
  ExpectMessage("Error", {"There is not enough memory to finish that.", "", ""});
  script().Call([] { ExpectWholePicture(kGreen); });
  GiveMemoryBack();
  script().Ctrl('z').Wait(1).Call([] { ExpectWholePicture(kGrey); });
  RunOutOfMemory();
  script().Ctrl('y').Wait(1).Call([] { ExpectWholePicture(kGreen); });
  GiveMemoryBack();
  Run();
  limit_.reset();
}

TEST_F(Painting, StoppingTheEditorReleasesThePaintLayerWhileAllegroIsStillThere) {
  script().Move(OverX(13), OverY(7)).Press(1).Wait(1).Release(1).Wait(1);
  Run();
  ASSERT_TRUE(drawlayer);
  stopeditor();
  EXPECT_FALSE(drawlayer);
  starteditor();  // for the fixture to stop again
}

// Single-bitmap mode with nothing to show: the Pen and the picker have no
// picture to work on, and the canvas shows the background and the
// crosshair, nothing else.
class BareCanvas : public EditorSession {
 protected:
  static int X(int mx) { return dlg->canvas.x() + mx; }
  static int Y(int my) { return dlg->canvas.y() + my; }
};

TEST_F(BareCanvas, WithoutAPictureADragAndAPickShowTheBackgroundAndTheCrosshairOnly) {
  const Rgb background{40, 0, 70}, white{255, 255, 255}, paint{1, 2, 3};
  struct Case {
    const char* what;
    void (*setup)();
  } cases[] = {
      {"no objects", [] {}},
      {"an object without a picture", [] {
         MakeObjects({"bare"});
         dlg->objlist.SetSelection(0);
       }},
  };
  PickMenu(1, 0);
  for (const Case& c : cases) {
    script().Call([&] {
      c.setup();
      dlg->bgredslider.SetPosition(background.r);
      dlg->bgblueslider.SetPosition(background.b);
      session.paint.color = makecol(paint.r, paint.g, paint.b);
      dlg->canvas.Redraw();
    });
    script().Move(X(100), Y(100)).Press(1).Wait(1).Move(X(300), Y(200)).Wait(1).Release(1);
    script().Move(X(200), Y(150)).Press(3).Wait(1).Release(3).Wait(1).Call([&] {
      SCOPED_TRACE(c.what);
      EXPECT_EQ(RgbOf(session.paint.color), paint);
      EXPECT_FALSE(drawlayer);
      BITMAP* shown = driver().Shown();
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
          ASSERT_EQ(RgbOf(getpixel(shown, X(x), Y(y))), x == 200 || y == 150 ? white : background)
              << x << ", " << y;
    });
  }
  Run();
}

}  // namespace
