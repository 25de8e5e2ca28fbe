// The editor's keys against the widget with the focus: a key that widget
// uses goes to it, the editor's own keys act otherwise; the arrows nudge
// only with the canvas focused, which a click gives it. And + and -, and
// the wheel over the canvas, zoom keeping the frame's pixel under the
// pointer where it is.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "canvas/view.h"
#include "commands/choosers.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/view_commands.h"
#include "document/document.h"
#include "editor_session.h"

namespace {

struct KeyCase {
  const char* name;
  MAS::Widget* (*focus)();  // the widget with the focus
  bool paint;               // in single-bitmap mode
  int scancode;
  char32_t character;
  int shifts;
  // What follows: the selected object's move, the zoom (from 2), the window
  // that opened ("" for none), the object list's selection and the path
  // box's text (from "abc" with the caret at the start).
  int dx, dy, zoom;
  std::string window;
  int selection;
  std::string path;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

MAS::Widget* canvas() { return &dlg->canvas; }
MAS::Widget* objlist() { return &dlg->objlist; }
MAS::Widget* pathbox() { return &dlg->pathbox; }
MAS::Widget* spin() { return &dlg->x1spin; }
MAS::Widget* button() { return &dlg->newobjbutton; }

// What the window on top is, as the case names it.
std::string WindowOnTop() {
  MAS::Dialog* top = TopDialog();
  if (top == dlg) return "";
  if (top == &dlg->renamewindow) return "rename object";
  if (dynamic_cast<RenameFrameWindow*>(top)) return "rename frame";
  if (dynamic_cast<MyMessageBox*>(top)) return "question";
  return "another window";
}

class Keys : public EditorSession, public ::testing::WithParamInterface<KeyCase> {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"arm", "leg"});
    std::snprintf(tile[0]->path, kPathSize, "abc");
    dlg->objlist.SetSelection(0);
    fillobjvalues();
    setzoom(2);
  }
};

TEST_P(Keys, GoToTheFocusedWidgetThatUsesThemElseToTheEditor) {
  const KeyCase& c = GetParam();
  std::string window = "not looked at";
  script().Call([&c] {
    if (c.paint) setpaintmode(true);
    dlg->SetFocus(c.focus());
  });
  // Home puts the path box's caret at its start; it goes to no other
  // widget these cases focus, and moves no frame at the start of the list.
  script().Key(KEY_HOME).Wait(1).Key(c.scancode, c.character, c.shifts).Wait(1);
  script().Call([&] { window = WindowOnTop(); }).Key(KEY_ESC).Wait(1);
  Run();
  EXPECT_EQ(tile[0]->x[0], c.dx);
  EXPECT_EQ(tile[0]->y[0], c.dy);
  EXPECT_EQ(zoom, c.zoom);
  EXPECT_EQ(window, c.window);
  EXPECT_EQ(dlg->objlist.Selection(), c.selection);
  EXPECT_EQ(std::string(dlg->pathbox.GetText()), c.path);
  EXPECT_EQ(tiles, 2);
}

INSTANTIATE_TEST_SUITE_P(
    EachKeyWithAndWithoutAWidgetThatUsesIt, Keys,
    ::testing::Values(
        KeyCase{"RightOnTheCanvas", canvas, false, KEY_RIGHT, 0, 0, 1, 0, 2, "", 0, "abc"},
        KeyCase{"ShiftUpOnTheCanvas", canvas, false, KEY_UP, 0, KB_SHIFT_FLAG, 0, -10, 2, "", 0, "abc"},
        KeyCase{"LeftOnAButton", button, false, KEY_LEFT, 0, 0, 0, 0, 2, "", 0, "abc"},
        KeyCase{"DownInTheObjectList", objlist, false, KEY_DOWN, 0, 0, 0, 0, 2, "", 1, ""},
        KeyCase{"RightOnTheCanvasOfASinglePicture", canvas, true, KEY_RIGHT, 0, 0, 0, 0, 2, "", 0, "abc"},
        KeyCase{"PlusOnTheCanvas", canvas, false, KEY_EQUALS, '+', KB_SHIFT_FLAG, 0, 0, 4, "", 0, "abc"},
        KeyCase{"KeypadMinusInTheObjectList", objlist, false, KEY_MINUS_PAD, '-', 0, 0, 0, 1, "", 0, "abc"},
        KeyCase{"PlusInThePathBox", pathbox, false, KEY_EQUALS, '+', KB_SHIFT_FLAG, 0, 0, 2, "", 0, "+abc"},
        KeyCase{"MinusInASpinBox", spin, false, KEY_MINUS, '-', 0, 0, 0, 2, "", 0, "abc"},
        KeyCase{"DeleteInTheObjectList", objlist, false, KEY_DEL, 0, 0, 0, 0, 2, "question", 0, "abc"},
        KeyCase{"DeleteOnTheCanvas", canvas, false, KEY_DEL, 0, 0, 0, 0, 2, "question", 0, "abc"},
        KeyCase{"DeleteInThePathBox", pathbox, false, KEY_DEL, 0, 0, 0, 0, 2, "", 0, "bc"},
        KeyCase{"DeleteWithASinglePictureAndNoArea", canvas, true, KEY_DEL, 0, 0, 0, 0, 2, "", 0, "abc"},
        KeyCase{"F2InThePathBox", pathbox, false, KEY_F2, 0, 0, 0, 0, 2, "rename object", 0, "abc"},
        KeyCase{"ShiftF2OnTheCanvas", canvas, false, KEY_F2, 0, KB_SHIFT_FLAG, 0, 0, 2, "rename frame", 0, "abc"},
        KeyCase{"ShiftF2InTheObjectList", objlist, false, KEY_F2, 0, KB_SHIFT_FLAG, 0, 0, 2, "rename frame", 0,
                "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

class CanvasKeys : public EditorSession {
 protected:
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"arm", "leg"});
    dlg->objlist.SetSelection(0);
  }
  static int X(int mx) { return dlg->canvas.x() + mx; }
  static int Y(int my) { return dlg->canvas.y() + my; }
};

TEST_F(CanvasKeys, AClickGivesTheCanvasTheFocusAndStillPlacesTheObject) {
  script().Click(X(250), Y(120)).Wait(1).Key(KEY_RIGHT).Wait(1);
  Run();
  EXPECT_EQ(tile[0]->x[0], 51);
  EXPECT_EQ(tile[0]->y[0], -30);
}

TEST_F(CanvasKeys, DeleteAsksAsDeleteObjDoesAndNothingWhenThatIsDisabled) {
  script().Call([] { dlg->SetFocus(&dlg->objlist); }).Key(KEY_DEL).Wait(1).Key(KEY_ENTER, '\r').Wait(1);
  script().Call([] {
    EXPECT_EQ(tiles, 1);
    EXPECT_EQ(ObjectName(0), "leg");
    EXPECT_TRUE(dlg->delobjbutton.Disabled());
  });
  script().Key(KEY_DEL).Wait(1).Call([] { EXPECT_EQ(TopDialog(), dlg); });
  Run();
  EXPECT_EQ(tiles, 1);
}

// A picture whose every pixel has a colour of its own, at the frame's centre.
void GiveUniquePixels(Tile& t) {
  t.Create(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) t.PutPixel(x, y, MAS::Color(4 * x, 4 * y, 128));
  t.hasbitmap = true;
}

TEST_F(CanvasKeys, ZoomingKeepsTheFramePixelUnderThePointerAtEachStep) {
  struct Case {
    int offx, offy, mx, my;  // the pan at zoom 1 and the pointer on the canvas
  };
  const Case cases[] = {{0, 0, 210, 140}, {0, 0, 169, 181}, {-37, 23, 150, 170}, {101, -3, 290, 130}, {0, 0, 230, 119}};
  // Three steps in, one more that stays at 8x, and three out.
  const int steps[] = {1, 1, 1, 1, -1, -1, -1};
  const int zooms[] = {2, 4, 8, 8, 4, 2, 1};
  GiveUniquePixels(*tile[0]);
  for (bool wheel : {false, true})
    for (const Case& c : cases) {
      auto shown = std::make_shared<int>(0);
      script().Call([c] {
        dlg->crosshairbox.Deselect();
        setzoom(1);
        offx = c.offx;
        offy = c.offy;
        dlg->canvas.Redraw();
      });
      script().Move(X(c.mx), Y(c.my)).Wait(1).Call([this, c, shown] {
        *shown = getpixel(driver().Shown(), X(c.mx), Y(c.my));
        ASSERT_EQ(getb(*shown), 128) << "the pointer is not over the picture at " << c.mx << ", " << c.my;
      });
      for (int i = 0; i < 7; ++i) {
        if (wheel) script().Wheel(steps[i]);
        else if (steps[i] > 0) script().Key(KEY_EQUALS, '+', KB_SHIFT_FLAG);
        else script().Key(KEY_MINUS, '-');
        script().Wait(1).Call([this, c, i, wheel, shown, zoom = zooms[i]] {
          SCOPED_TRACE(testing::Message() << (wheel ? "wheel" : "keys") << ", pan " << c.offx << ", " << c.offy
                                          << ", pointer " << c.mx << ", " << c.my << ", step " << i);
          EXPECT_EQ(::zoom, zoom);
          const int now = getpixel(driver().Shown(), X(c.mx), Y(c.my));
          EXPECT_EQ(getr(now), getr(*shown));
          EXPECT_EQ(getg(now), getg(*shown));
          EXPECT_EQ(getb(now), getb(*shown));
        });
      }
      script().Call([c] {
        EXPECT_EQ(offx, c.offx) << "back at 1x, the pan is the one it started from";
        EXPECT_EQ(offy, c.offy);
      });
    }
  Run();
}

TEST_F(CanvasKeys, AwayFromTheCanvasThePanStaysAsWithTheZoomMenu) {
  offx = 30;
  offy = -20;
  script().Move(40, 200).Key(KEY_EQUALS, '+', KB_SHIFT_FLAG).Wait(1).Call([] {
    EXPECT_EQ(zoom, 2);
    EXPECT_EQ(offx, 30);
    EXPECT_EQ(offy, -20);
  });
  // Zoom > "Zoom in", picked over the canvas, zooms as the menu's factors do.
  PickMenu(2, 4).Wait(1).Call([] {
    EXPECT_EQ(zoom, 4);
    EXPECT_EQ(offx, 30);
  });
  PickMenu(2, 5).Wait(1).Call([] { EXPECT_EQ(zoom, 2); });
  Run();
  EXPECT_TRUE(dlg->zoommenu.Checked(1));
  EXPECT_FALSE(dlg->zoommenu.Checked(2));
}

}  // namespace
