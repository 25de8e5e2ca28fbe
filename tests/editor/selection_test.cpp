// The Select tool: an area marked by a drag, copied, cut and deleted through
// the clipboard, pictures pasted from it as a floating piece that a drag
// moves and Enter, a click outside or a change of tool puts down, and the
// clipboard's bad contents.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "canvas/paint.h"
#include "commands/main_window.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "document/session.h"
#include "editor_session.h"
#include "kit/message_box.h"
#include "kit/pictures/picture_file.h"
#include "sprite/mask_color.h"

namespace {

constexpr int kW = 20, kH = 12;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << c.r << "," << c.g << "," << c.b; }
Rgb RgbOf(int c) { return {getr(c), getg(c), getb(c)}; }
const Rgb kPink{255, 0, 255};

// Picture pixel (x, y) is red x * 10, green y * 20, blue 50: every pixel
// tells where it came from.
Rgb Original(int x, int y) { return {x * 10, y * 20, 50}; }

std::vector<std::vector<Rgb>> PixelsOf(BITMAP* b) {
  std::vector<std::vector<Rgb>> rows;
  for (int y = 0; b && y < b->h; ++y) {
    rows.emplace_back();
    for (int x = 0; x < b->w; ++x) rows.back().push_back(RgbOf(getpixel(b, x, y)));
  }
  return rows;
}

class Selecting : public EditorSession {
 protected:
  // One object with a 20 x 12 picture of telling pixels, selected, in
  // single-bitmap mode with the Select tool, the layer painted at (2, 2).
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"a"});
    tile[0]->Create(kW, kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Rgb c = Original(x, y);
        tile[0]->PutPixel(x, y, MAS::Color(c.r, c.g, c.b));
      }
    tile[0]->hasbitmap = true;
    fitpaintlayer(kW, kH);
    drawlayer.PutPixel(2, 2, makecol(0, 255, 0));
    PickMenu(1, 0);
    ClickOn(dlg->selectradio).Wait(1);
  }
  static int ScreenX(int px) { return dlg->canvas.x() + 200 + px - kW / 2; }
  static int ScreenY(int py) { return dlg->canvas.y() + 150 + py - kH / 2; }
  MAS::Script& DragOver(int px1, int py1, int px2, int py2) {
    script().Move(ScreenX(px1), ScreenY(py1)).Press(1).Wait(1).Move(ScreenX(px2), ScreenY(py2)).Wait(1);
    return script().Release(1).Wait(1);
  }
  MAS::Script& ClickOver(int px, int py) {
    return script().Move(ScreenX(px), ScreenY(py)).Press(1).Wait(1).Release(1).Wait(1);
  }
  // The clipboard's picture, as its pixels; empty when it holds none.
  std::vector<std::vector<Rgb>> ClipboardPixels() {
    const std::string png = driver().AskClipboardPicture().png;
    MAS::DecodedPicture d = MAS::DecodePicture(reinterpret_cast<const unsigned char*>(png.data()), png.size());
    std::vector<std::vector<Rgb>> pixels = PixelsOf(d.bitmap);
    if (d.bitmap) destroy_bitmap(d.bitmap);
    return pixels;
  }
  // What the picture shows at (x, y): the layer's paint over the picture.
  static Rgb Shown(int x, int y) {
    const int painted = drawlayer.GetPixel(x, y);
    return RgbOf(ismaskcolor(painted) ? tile[0]->GetPixel(x, y) : painted);
  }
  static bool IsMarked(int x, int y) { return pinkmap.data[y * pinkmap.w + x] != 0; }
  // Puts a w x h picture of `colour` with a transparent first column on
  // the clipboard, as another program would.
  void ClipboardHolds(int w, int h, Rgb colour) {
    MAS::Bitmap b(w, h);
    b.Clear(MAS::Color(colour.r, colour.g, colour.b));
    b.Vline(0, 0, h - 1, MAS::Color(255, 0, 255));
    driver().SetClipboardImage(MAS::EncodePng(b));
  }
};

TEST_F(Selecting, CopyTakesThePictureWithTheLayerOverItInsideTheArea) {
  // Marked from its bottom-right corner to its top-left, and past the
  // picture's edge on the left, where it is cut.
  DragOver(5, 4, -3, 1).Ctrl('c').Wait(1);
  Run();
  const std::vector<std::vector<Rgb>> got = ClipboardPixels();
  ASSERT_EQ(got.size(), 4u);
  ASSERT_EQ(got[0].size(), 6u);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(got[y][x], Shown(x, 1 + y)) << x << ", " << y;
  EXPECT_EQ(got[1][2], (Rgb{0, 255, 0}));  // the layer's paint
  EXPECT_FALSE(session.history.canundo());         // copying changes nothing
}

TEST_F(Selecting, CutCopiesAndClearsToTheMaskColourAndDeleteOnlyClears) {
  DragOver(1, 1, 4, 3).Ctrl('x').Wait(1).Call([this] {
    EXPECT_EQ(ClipboardPixels().size(), 3u);
    EXPECT_EQ(session.history.undoname(), "cut");
  });
  DragOver(10, 5, 12, 9).Key(KEY_DEL).Wait(1).Call([this] {
    EXPECT_EQ(ClipboardPixels().size(), 3u) << "delete leaves the clipboard";
    EXPECT_EQ(session.history.undoname(), "delete selection");
  });
  ClickOn(dlg->mergebutton).Wait(1);
  Run();
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool cleared = (x >= 1 && x <= 4 && y >= 1 && y <= 3) || (x >= 10 && x <= 12 && y >= 5 && y <= 9);
      EXPECT_EQ(RgbOf(tile[0]->GetPixel(x, y)), cleared ? kPink : Original(x, y)) << x << ", " << y;
    }
}

TEST_F(Selecting, APasteFloatsAtTheAreaAndEnterPutsItDownOverTheLayerAndTheMask) {
  script().Call([this] {
    ClipboardHolds(3, 2, {9, 99, 199});
    pinkmap.Line(0, 5, kW - 1, 5);  // marked under the piece
  });
  DragOver(6, 4, 9, 8).Ctrl('v').Wait(1).Call([] {
    EXPECT_EQ(Shown(7, 4), Original(7, 4)) << "a floating piece is not on the layer yet";
  });
  script().Key(KEY_ENTER, '\r').Wait(1);
  Run();
  const Rgb piece{9, 99, 199};
  for (int y = 4; y <= 5; ++y) {
    EXPECT_EQ(Shown(6, y), Original(6, y)) << "transparent pixels leave what lies under them";
    EXPECT_EQ(Shown(7, y), piece);
    EXPECT_EQ(Shown(8, y), piece);
    EXPECT_EQ(Shown(9, y), Original(9, y));
  }
  EXPECT_FALSE(IsMarked(7, 5)) << "the piece shows as it was copied";
  EXPECT_TRUE(IsMarked(6, 5));
  EXPECT_EQ(session.history.undoname(), "paste");
}

TEST_F(Selecting, APasteWithoutAnAreaGoesToTheTopLeftAndALargerPictureIsCutToThePicture) {
  script().Call([this] { ClipboardHolds(kW + 7, kH + 5, {9, 99, 199}); });
  // From the Pen: pasting chooses the Select tool.
  ClickOn(dlg->penradio).Wait(1).Ctrl('v').Wait(1).Call([] {
    EXPECT_EQ(tool(), Tool::SELECT);
    EXPECT_EQ(dlg->canvas.selecttool().selection().piece.w(), kW);
    EXPECT_EQ(dlg->canvas.selecttool().selection().piece.h(), kH);
  });
  script().Key(KEY_ENTER, '\r').Wait(1);
  Run();
  EXPECT_EQ(Shown(0, 0), Original(0, 0));
  EXPECT_EQ(Shown(1, 0), (Rgb{9, 99, 199}));
  EXPECT_EQ(Shown(kW - 1, kH - 1), (Rgb{9, 99, 199}));
}

TEST_F(Selecting, ADragMovesThePieceAndAClickOutsideItPutsItDown) {
  script().Call([this] { ClipboardHolds(3, 2, {9, 99, 199}); });
  script().Ctrl('v').Wait(1);
  // Grabbed at its pixel (1, 1), dropped at (11, 7): its corner goes to (10, 6).
  DragOver(1, 1, 11, 7).Call([] {
    EXPECT_EQ(dlg->canvas.selecttool().selection().piecex, 10);
    EXPECT_EQ(dlg->canvas.selecttool().selection().piecey, 6);
    EXPECT_FALSE(session.history.canundo());
  });
  ClickOver(2, 2).Call([] {
    EXPECT_FALSE(dlg->canvas.selecttool().selection().floating());
    EXPECT_FALSE(dlg->canvas.selecttool().selection().area) << "a click marks nothing";
  });
  Run();
  EXPECT_EQ(Shown(11, 6), (Rgb{9, 99, 199}));
  EXPECT_EQ(Shown(12, 7), (Rgb{9, 99, 199}));
  EXPECT_EQ(Shown(1, 0), Original(1, 0));
  EXPECT_EQ(session.history.undoname(), "paste");
}

TEST_F(Selecting, AChangeOfToolPutsThePieceDownAndEscapeDropsIt) {
  script().Call([this] { ClipboardHolds(3, 2, {9, 99, 199}); });
  script().Ctrl('v').Wait(1).Key(KEY_ESC, 27).Wait(1).Call([] {
    EXPECT_FALSE(dlg->canvas.selecttool().selection().floating());
    EXPECT_EQ(Shown(1, 0), Original(1, 0));
    EXPECT_FALSE(session.history.canundo());
  });
  DragOver(3, 3, 6, 6).Ctrl('v').Wait(1).Type("l").Wait(1);
  Run();
  EXPECT_EQ(tool(), Tool::LINE);
  EXPECT_EQ(Shown(4, 3), (Rgb{9, 99, 199}));
  EXPECT_FALSE(dlg->canvas.selecttool().selection().area);
}

TEST_F(Selecting, CopyThenPasteElsewhereGivesTheSamePixels) {
  DragOver(1, 1, 5, 3).Ctrl('c').Wait(1);
  DragOver(12, 7, 16, 9).Ctrl('v').Wait(1).Key(KEY_ENTER, '\r').Wait(1);
  Run();
  for (int y = 0; y <= 2; ++y)
    for (int x = 0; x <= 4; ++x) {
      const Rgb want = x == 1 && y == 1 ? Rgb{0, 255, 0} : Original(1 + x, 1 + y);
      EXPECT_EQ(Shown(12 + x, 7 + y), want) << x << ", " << y;
    }
}

TEST_F(Selecting, PastingWhatIsNoReadablePictureSaysSoAndDoesNothing) {
  struct Case {
    const char* what;
    std::string text, image;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"text", "walk.bmp", "", {"The clipboard holds no picture.", "", ""}},
      {"a PNG cut short", "", MAS::EncodePng(*tile[0]).substr(0, 60),
       {"The clipboard's picture cannot be read:", "", ""}},
      {"no picture format", "", "GIF89a not really", {"The clipboard's picture cannot be read:", "", ""}},
  };
  for (const Case& c : cases) {
    script().Call([this, c] {
      if (c.image.empty()) driver().SetClipboardText(c.text);
      else driver().SetClipboardImage(c.image);
    });
    script().Ctrl('v').Wait(1).Call([c] {
      SCOPED_TRACE(c.what);
      auto* box = dynamic_cast<MAS::MessageBox*>(TopDialog());
      ASSERT_NE(box, nullptr) << "no message";
      EXPECT_EQ(std::string(box->line1.GetText()), c.lines[0]);
      EXPECT_EQ(std::string(box->line2.GetText()).empty(), c.image.empty());
    });
    script().Key(KEY_ENTER, '\r').Wait(1).Call([] { EXPECT_FALSE(dlg->canvas.selecttool().selection().floating()); });
  }
  Run();
  EXPECT_FALSE(session.history.canundo());
}

}  // namespace
