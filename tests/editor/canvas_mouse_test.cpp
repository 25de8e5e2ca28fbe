// The canvas's mouse: dragging the selected object, the right-button pan,
// the export rectangle, and the click that closes a modal window.
#include <gtest/gtest.h>

#include "canvas/input_state.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "editor_session.h"
#include "kit/widget.h"

namespace {

class CanvasMouse : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"a", "b"});
    dlg->objlist.SetSelection(0);
  }
  // Screen position of the canvas's pixel (mx, my).
  static int X(int mx) { return dlg->canvas.x() + mx; }
  static int Y(int my) { return dlg->canvas.y() + my; }
  // A left press and release at the canvas's pixel, held for one tick.
  MAS::Script& PressAt(int mx, int my) { return script().Move(X(mx), Y(my)).Press(1).Wait(1).Release(1).Wait(1); }
  static void ExpectAt(int object, int x, int y) {
    EXPECT_EQ(tile[object]->x[frame], x);
    EXPECT_EQ(tile[object]->y[frame], y);
  }
};

TEST_F(CanvasMouse, APressPutsTheSelectedObjectAtThePointerInFrameCoordinates) {
  struct Case {
    int zoom, offx, offy, mx, my, x, y;
  };
  const Case cases[] = {
      {1, 0, 0, 300, 150, 100, 0},
      {2, 0, 0, 300, 150, 50, 0},
      {2, 3, 0, 300, 150, 49, 0},  // the pan is divided on its own
      {4, -5, 7, 100, 50, -24, -26},
      {8, 0, 0, 1, 1, -24, -18},
  };
  frame = 4;
  for (const Case& c : cases) {
    script().Call([c] {
      zoom = c.zoom;
      offx = c.offx;
      offy = c.offy;
    });
    PressAt(c.mx, c.my).Call([c] {
      SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << ", pan " << c.offx << ", " << c.offy);
      ExpectAt(0, c.x, c.y);
    });
  }
  Run();
  EXPECT_EQ(tile[0]->x[3], 0);  // other frames keep their places
  EXPECT_EQ(tile[1]->x[4], 0);  // and so does the object not selected
}

TEST_F(CanvasMouse, OnlyPressesInsideTheBorderColumnsAndRowsCount) {
  struct Case {
    int mx, my;
    bool moves;
  };
  const Case cases[] = {{0, 150, false}, {200, 0, false}, {399, 150, true}, {200, 299, true}, {400, 150, false}};
  for (const Case& c : cases) {
    script().Call([] { tile[0]->x[0] = tile[0]->y[0] = 7; });
    PressAt(c.mx, c.my).Call([c] {
      SCOPED_TRACE(testing::Message() << "at " << c.mx << ", " << c.my);
      EXPECT_EQ(tile[0]->x[0] != 7, c.moves);
    });
  }
  Run();
}

TEST_F(CanvasMouse, ADragThatStartsOutsideMovesNothingAndOneThatLeavesWaits) {
  script().Move(X(-10), Y(100)).Press(1).Move(X(100), Y(100)).Move(X(150), Y(120)).Wait(1).Call([] {
    ExpectAt(0, 0, 0);
  });
  script().Release(1).Wait(1);
  script().Move(X(100), Y(100)).Press(1).Wait(1).Call([] { ExpectAt(0, -100, -50); });
  script().Move(X(500), Y(320)).Wait(1).Move(X(-20), Y(380)).Wait(1).Call([] { ExpectAt(0, -100, -50); });
  script().Move(X(300), Y(200)).Wait(1).Call([] { ExpectAt(0, 100, 50); });
  script().Release(1).Move(X(10), Y(10)).Wait(1);
  Run();
  ExpectAt(0, 100, 50);
}

TEST_F(CanvasMouse, TheSelectedObjectMovesWhateverLiesUnderThePointer) {
  tile[1]->x[0] = 50;
  script().Move(X(250), Y(150)).Press(1).Move(X(260), Y(160)).Wait(1).Release(1).Wait(1);
  Run();
  ExpectAt(0, 60, 10);
  ExpectAt(1, 50, 0);
}

TEST_F(CanvasMouse, TheClickThatClosesAModalWindowMovesNothing) {
  // The rename window stands over the canvas; its OK button is clicked.
  ClickOn(dlg->renobjbutton);
  script().Wait(1).Call([] { ASSERT_TRUE(popupped); });
  const MAS::Button& ok = dlg->renamewindow.okbutton;
  const int x = dlg->renamewindow.ScreenX(ok) + 5, y = dlg->renamewindow.ScreenY(ok) + 5;
  ASSERT_TRUE(dlg->canvas.Contains({x, y}));
  script().Move(x, y).Press(1).Wait(1).Release(1).Wait(2);
  script().Call([] {
    EXPECT_FALSE(popupped);
    ExpectAt(0, 0, 0);
  });
  // Closed by Enter while the left button is held over the canvas: the
  // drag waits for the button to be seen up first.
  ClickOn(dlg->renobjbutton);
  script().Wait(1).Move(X(30), Y(280)).Press(1).Wait(1).Key(KEY_ENTER, '\r').Wait(1).Move(X(40), Y(270)).Wait(2);
  script().Call([] {
    EXPECT_FALSE(popupped);
    ExpectAt(0, 0, 0);
  });
  script().Release(1).Wait(1);
  PressAt(40, 270);
  Run();
  ExpectAt(0, -160, 120);
}

TEST_F(CanvasMouse, TheClickThatPicksAMenuItemOverTheCanvasMovesNothing) {
  // View's dropdown reaches over the canvas's top left corner, where
  // "Edit animation" is picked.
  const MAS::Point title = dlg->menubar.TitleCentre(1);
  script().Click(title.x, title.y).Wait(1).Call([this] {
    ASSERT_TRUE(dlg->menubar.Selected());
    const MAS::Widget* dropdown = dlg->Children().back();
    const int x = dropdown->x() + dropdown->w() - 3, y = dlg->canvas.y() + 3;
    ASSERT_TRUE(dropdown->Contains({x, y}) && dlg->canvas.Contains({x, y}));
    script().Move(x, y).Press(1).Wait(1).Release(1).Wait(2).Call([] {
      EXPECT_FALSE(dlg->menubar.Selected()) << "the item was not picked";
      EXPECT_FALSE(paintmode);
      ExpectAt(0, 0, 0);
    });
    // The canvas takes the next press as ever.
    PressAt(40, 270);
    CloseDiscarding();
  });
  dlg->Execute();
  ExpectAt(0, -160, 120);
}

TEST_F(CanvasMouse, TheExportRectangleIsDrawnWithTheNextLeftDragEvenRightToLeft) {
  ClickOn(dlg->exrangebutton);
  script().Move(X(300), Y(200)).Press(1).Wait(1).Move(X(200), Y(150)).Wait(1).Call([] {
    EXPECT_EQ(exrange.x1, 100);
    EXPECT_EQ(exrange.x2, 0);  // the second corner follows the pointer
    EXPECT_STRNE(dlg->exrangebutton.GetText(), "SET EXPORT RANGE");
  });
  script().Move(X(100), Y(100)).Wait(1).Release(1).Wait(1);
  Run();
  EXPECT_EQ(exrange.x1, 100);
  EXPECT_EQ(exrange.y1, 50);
  EXPECT_EQ(exrange.x2, -100);
  EXPECT_EQ(exrange.y2, -50);
  EXPECT_EQ(dlg->x1spin.GetPosition(), 100);
  EXPECT_EQ(dlg->y1spin.GetPosition(), 50);
  EXPECT_EQ(dlg->x2spin.GetPosition(), -100);
  EXPECT_EQ(dlg->y2spin.GetPosition(), -50);
  EXPECT_STREQ(dlg->exrangebutton.GetText(), "SET EXPORT RANGE");
  EXPECT_FALSE(setexrange);
  ExpectAt(0, 0, 0);  // the drag drew the rectangle and moved nothing
}

// The first corner comes from the first left press wherever it lands in the
// window: here on the empty strip between the object list and the canvas.
TEST_F(CanvasMouse, TheExportRectanglesFirstCornerMayLieOutsideTheCanvas) {
  ClickOn(dlg->exrangebutton);
  ASSERT_EQ(dlg->canvas.x(), 130);
  script().Move(115, 100).Press(1).Wait(1).Call([] {
    EXPECT_EQ(exrange.x1, -215);
    EXPECT_EQ(exrange.y1, -100);
    EXPECT_TRUE(setexrange);
  });
  script().Move(X(250), Y(170)).Wait(1).Release(1).Wait(1);
  Run();
  EXPECT_EQ(exrange.x1, -215);
  EXPECT_EQ(exrange.y1, -100);
  EXPECT_EQ(exrange.x2, 50);
  EXPECT_EQ(exrange.y2, 20);
  EXPECT_EQ(dlg->x1spin.GetPosition(), -215);
  EXPECT_FALSE(setexrange);
  ExpectAt(0, 0, 0);
}

TEST_F(CanvasMouse, ThePanFollowsThePointerAndIsKeptAtTheRelease) {
  tile[0]->Create(10, 10);
  tile[0]->Clear(MAS::Color(255, 0, 0));
  tile[0]->hasbitmap = true;
  auto red = [this](int mx, int my) {
    int c = getpixel(driver().Shown(), X(mx), Y(my));
    return getr(c) == 255 && getg(c) == 0 && getb(c) == 0;
  };
  script().Call([] { zoom = 2; }).Move(X(200), Y(150)).Press(2).Wait(1).Move(X(230), Y(160)).Wait(2);
  script().Call([&] {
    // At zoom 2 the 10-pixel picture covers 20 canvas pixels, now moved
    // by the pointer's 30, 10 before the button is let go.
    EXPECT_TRUE(red(221, 151));
    EXPECT_TRUE(red(238, 168));
    EXPECT_FALSE(red(195, 145));
    EXPECT_EQ(offx, 0);
    EXPECT_TRUE(rightmousedown);
  });
  script().Release(2).Wait(2);
  Run();
  EXPECT_EQ(offx, 30);
  EXPECT_EQ(offy, 10);
  EXPECT_EQ(toffx, 0);
  EXPECT_FALSE(rightmousedown);
  ExpectAt(0, 0, 0);
}

TEST_F(CanvasMouse, ZoomShowsItsRectangleOfTheCompositionOnTheWholeCanvas) {
  struct Case {
    int zoom, x, y, w, h;  // the composition's rectangle shown
  };
  const Case cases[] = {{1, 0, 0, 400, 300}, {2, 100, 75, 200, 150}, {4, 150, 113, 100, 75}, {8, 175, 132, 50, 37}};
  auto white = [this](int mx, int my) {
    int c = getpixel(driver().Shown(), X(mx), Y(my));
    return getr(c) == 255 && getg(c) == 255 && getb(c) == 255;
  };
  dlg->crosshairbox.Deselect();
  for (const Case& c : cases) {
    // The export rectangle drawn on the shown rectangle's border, then one
    // pixel outside it.
    for (int grow : {0, 1}) {
      script().Call([c, grow] {
        zoom = c.zoom;
        exrange = {c.x - 200 - grow, c.y - 150 - grow, c.x + c.w - 1 - 200 + grow, c.y + c.h - 1 - 150 + grow, 0, 0};
        dlg->canvas.Redraw();
      });
      script().Wait(1).Call([&, c, grow] {
        SCOPED_TRACE(testing::Message() << "zoom " << c.zoom << (grow ? ", outside" : ""));
        for (auto [mx, my] : {std::pair{0, 0}, {399, 299}, {0, 150}, {399, 150}, {200, 0}, {200, 299}})
          EXPECT_EQ(white(mx, my), grow == 0) << mx << ", " << my;
      });
    }
  }
  Run();
}

TEST_F(CanvasMouse, TheCursorIsACrosshairOverTheCanvas) {
  script().Move(X(100), Y(100)).Wait(1).Call([this] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_CROSSHAIR); });
  script().Move(X(-20), Y(100)).Wait(1).Call([this] { EXPECT_EQ(driver().ShownCursor(), MAS::MOUSE_NORMAL); });
  Run();
}

}  // namespace
