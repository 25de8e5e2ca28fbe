// The paint tools after the Pen, in single-bitmap mode: Line, Rectangle and
// Ellipse against Allegro's own primitives drawn on a copy of the picture,
// Fill against Allegro's floodfill on the picture as shown, the mask colour
// on each, what the canvas shows during a drag, and the tool keys.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "document/session.h"
#include "editor_session.h"
#include "sprite/mask_color.h"

namespace {

// Checks the paint tools by playing scripted mouse and keyboard input into the running editor and
// comparing the result with bitmaps drawn independently by Allegro. A test first queues its steps
// on script(), and Run() then plays them, so an expectation inside Call() sees the state at that
// point of the script, while one after Run() sees the end state. Both sides of a comparison are
// reduced to rows of '#' and '.', taken from the paint layer, the pink mask or a scratch bitmap.
// The layer, the mask, the view and the current colour are globals shared with the editor, so
// steps that change them must be queued in the order they are to take effect.
constexpr int kW = 24, kH = 16;  // the picture's size

// Which pixels of a picture-sized bitmap are not the mask colour, as 0/1 rows.
std::vector<std::string> Covered(BITMAP* b) {
  std::vector<std::string> rows;
  for (int y = 0; y < b->h; ++y) {
    std::string row;
    for (int x = 0; x < b->w; ++x) {
      const int c = getpixel(b, x, y);
      // The mask colour stands for "nothing here", so the same function reads both the paint layer
      // and a scratch bitmap cleared to pink.
      row += getr(c) == 255 && getg(c) == 0 && getb(c) == 255 ? '.' : '#';
    }
    rows.push_back(row);
  }
  return rows;
}

// The same rows as Covered(), but from the mask, which holds one byte per pixel, row after row: at
// width 24 the cell (8, 4) is data[4 * 24 + 8], that is data[104]. The rows follow the mask's own
// size, so a mask of another size compares unequal to Unmarked().
std::vector<std::string> Marked() {
  std::vector<std::string> rows;
  for (int y = 0; y < pinkmap.h; ++y) {
    std::string row;
    for (int x = 0; x < pinkmap.w; ++x) row += pinkmap.data[y * pinkmap.w + x] ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// What Allegro's primitive draws on a mask-coloured copy of the picture.
std::vector<std::string> Reference(const std::function<void(BITMAP*, int)>& draw) {
  BITMAP* b = create_bitmap(kW, kH);
  clear_to_color(b, makecol(255, 0, 255));
  // Black is arbitrary: Covered() tells it from pink and records positions, not colours. Parts of
  // a shape beyond the bitmap are clipped by Allegro, which gives the cases that run over the
  // edges their expected result.
  draw(b, makecol(0, 0, 0));
  std::vector<std::string> rows = Covered(b);
  destroy_bitmap(b);
  return rows;
}

// Every painted pixel of the layer is of this colour.
bool PaintIsAll(int r, int g, int b) {
  for (int y = 0; y < drawlayer.h(); ++y)
    for (int x = 0; x < drawlayer.w(); ++x) {
      const int c = drawlayer.GetPixel(x, y);
      // Empty pixels are skipped, so an empty layer passes too; the caller has to check the
      // coverage separately.
      if (!ismaskcolor(c) && (getr(c) != r || getg(c) != g || getb(c) != b)) return false;
    }
  return true;
}

// What Covered() and Marked() both return for an empty overlay of the picture's size.
std::vector<std::string> Unmarked() { return std::vector<std::string>(kH, std::string(kW, '.')); }

// The pan is in canvas pixels, not picture pixels: ScreenX() and ScreenY() add it after scaling by
// the zoom.
struct View {
  int zoom, offx, offy;
};

class PaintTools : public EditorSession {
 protected:
  // One object, "a", a grey 24 x 16 picture, selected, in single-bitmap mode.
  void SetUp() override {
    EditorSession::SetUp();
    MakeObjects({"a"});
    tile[0]->Create(kW, kH);
    tile[0]->Clear(MAS::Color(128, 128, 128));
    tile[0]->hasbitmap = true;
    PickMenu(1, 0);
    session.paint.color = makecol(0, 200, 0);
  }
  // The screen pixel over picture pixel (px, py) in the view.
  static int ScreenX(int px, View v = {1, 0, 0}) { return dlg->canvas.x() + 200 + v.offx + (px - kW / 2) * v.zoom; }
  // Canvas point (200, 150), moved by the pan, lies over the picture's middle pixel (12, 8). In
  // the view {2, 6, -4} picture pixel (3, 13) is at x = 200 + 6 + (3 - 12) * 2 = 188 and y = 150 -
  // 4 + (13 - 8) * 2 = 156, the top left of its 2 x 2 block. Pixels outside the picture work as
  // well, for drags that start or end beyond it.
  static int ScreenY(int py, View v = {1, 0, 0}) { return dlg->canvas.y() + 150 + v.offy + (py - kH / 2) * v.zoom; }
  // The view changes when the step is played, not when this is called. Drags queued after it must
  // be given the same View, or their screen positions miss the intended pixels.
  MAS::Script& UseView(View v) {
    return script().Call([v] {
      zoom = v.zoom;
      offx = v.offx;
      offy = v.offy;
      dlg->canvas.Redraw();
    });
  }
  // A left drag between two picture pixels, with the shift keys given held.
  MAS::Script& DragOver(int px1, int py1, int px2, int py2, View v = {1, 0, 0}, int shifts = 0) {
    script().Hold(shifts);
    script().Move(ScreenX(px1, v), ScreenY(py1, v)).Press(1).Wait(1);
    // A stop halfway makes the drag pass through a different shape first, so the result must
    // depend on where the button is released and not on what was there on the way.
    script().Move((ScreenX(px1, v) + ScreenX(px2, v)) / 2, (ScreenY(py1, v) + ScreenY(py2, v)) / 2).Wait(1);
    script().Move(ScreenX(px2, v), ScreenY(py2, v)).Wait(1).Release(1).Wait(1);
    // Lets go of shift again, or the clicks and drags queued next would be played with it held.
    return script().Hold(0);
  }
  MAS::Script& ClickOver(int px, int py, View v = {1, 0, 0}) {
    return script().Move(ScreenX(px, v), ScreenY(py, v)).Press(1).Wait(1).Release(1).Wait(1);
  }
  // Empties the layer and the mask, as CLEAR does.
  MAS::Script& ClearPaint() {
    return script().Call([] {
      // The mask colour is the layer's empty value, so filling with it leaves no paint.
      drawlayer.Clear(maskcolor());
      pinkmap.clear();
    });
  }
  MAS::Script& Choose(MAS::RadioButton& radio) { return ClickOn(radio).Wait(1); }
  // The part of the shown canvas over the picture at zoom 1 without a pan.
  std::vector<int> ShownPicture() {
    std::vector<int> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const int c = getpixel(driver().Shown(), ScreenX(x), ScreenY(y));
        // Three numbers per pixel, row by row: pixel (6, 6) starts at (6 * 24 + 6) * 3 = 450,
        // which helps to locate a mismatch from its index.
        out.insert(out.end(), {getr(c), getg(c), getb(c)});
      }
    return out;
  }
};

// One drag and the primitive it should equal. The corners and the arguments inside allegro are
// both picture pixels and must be kept in step by hand. The radio is a pointer to member, applied
// to dlg when the case is used.
struct ShapeCase {
  const char* what;
  MAS::RadioButton MyDialog::*radio;
  bool shift;
  int x1, y1, x2, y2;
  View view;
  std::function<void(BITMAP*, int)> allegro;
};

TEST_F(PaintTools, ShapesDrawWhatAllegrosPrimitivesDrawInPaintAndInTheMaskColour) {
  const View zoomed{2, 6, -4};
  // Lines keep the direction of the drag, since the pixels between the ends may depend on it,
  // while rectangles are given with their corners sorted. An ellipse takes the halved sum of the
  // corners as centre and the halved distance as radius, both rounded down: from (21, 14) to (2,
  // 1) the centre is (23 / 2, 15 / 2) = (11, 7) and the radii are 19 / 2 = 9 and 13 / 2 = 6.
  const ShapeCase cases[] = {
      {"line", &MyDialog::lineradio, false, 2, 3, 20, 12, {1, 0, 0}, [](BITMAP* b, int c) { line(b, 2, 3, 20, 12, c); }},
      {"line right to left, bottom to top", &MyDialog::lineradio, false, 21, 14, 1, 2, {1, 0, 0},
       [](BITMAP* b, int c) { line(b, 21, 14, 1, 2, c); }},
      {"line from outside the picture", &MyDialog::lineradio, false, -6, -3, 30, 20, {1, 0, 0},
       [](BITMAP* b, int c) { line(b, -6, -3, 30, 20, c); }},
      {"line zoomed and panned", &MyDialog::lineradio, false, 3, 13, 17, 1, zoomed,
       [](BITMAP* b, int c) { line(b, 3, 13, 17, 1, c); }},
      {"rectangle", &MyDialog::rectradio, false, 3, 2, 13, 8, {1, 0, 0},
       [](BITMAP* b, int c) { rect(b, 3, 2, 13, 8, c); }},
      {"rectangle bottom right to top left", &MyDialog::rectradio, false, 20, 13, 4, 5, {1, 0, 0},
       [](BITMAP* b, int c) { rect(b, 4, 5, 20, 13, c); }},
      {"rectangle over the edges", &MyDialog::rectradio, false, -4, 6, 27, 30, {1, 0, 0},
       [](BITMAP* b, int c) { rect(b, -4, 6, 27, 30, c); }},
      {"filled rectangle", &MyDialog::rectradio, true, 14, 3, 5, 11, {1, 0, 0},
       [](BITMAP* b, int c) { rectfill(b, 5, 3, 14, 11, c); }},
      {"filled rectangle zoomed and panned", &MyDialog::rectradio, true, 2, 12, 9, 4, zoomed,
       [](BITMAP* b, int c) { rectfill(b, 2, 4, 9, 12, c); }},
      {"ellipse", &MyDialog::ellipseradio, false, 3, 2, 13, 8, {1, 0, 0},
       [](BITMAP* b, int c) { ellipse(b, 8, 5, 5, 3, c); }},
      {"ellipse right to left, bottom to top", &MyDialog::ellipseradio, false, 21, 14, 2, 1, {1, 0, 0},
       [](BITMAP* b, int c) { ellipse(b, 11, 7, 9, 6, c); }},
      {"ellipse over the edge", &MyDialog::ellipseradio, false, 10, -6, 30, 10, {1, 0, 0},
       [](BITMAP* b, int c) { ellipse(b, 20, 2, 10, 8, c); }},
      {"filled ellipse", &MyDialog::ellipseradio, true, 2, 2, 19, 13, {1, 0, 0},
       [](BITMAP* b, int c) { ellipsefill(b, 10, 7, 8, 5, c); }},
      {"filled ellipse zoomed and panned", &MyDialog::ellipseradio, true, 16, 14, 4, 3, zoomed,
       [](BITMAP* b, int c) { ellipsefill(b, 10, 8, 6, 5, c); }},
  };
  for (const ShapeCase& c : cases) {
    Choose(dlg->*c.radio);
    UseView(c.view);
    for (bool eraser : {false, true}) {
      ClearPaint().Call([eraser] { session.paint.color = eraser ? maskcolor() : makecol(0, 200, 0); });
      // The case is captured by reference, which holds because the table lives until Run() has
      // returned at the end of the test.
      DragOver(c.x1, c.y1, c.x2, c.y2, c.view, c.shift ? KB_SHIFT_FLAG : 0).Call([&c, eraser] {
        SCOPED_TRACE(std::string(c.what) + (eraser ? " in the mask colour" : ""));
        const std::vector<std::string> want = Reference(c.allegro);
        // Paint must land in the layer and the mask colour in the mask, with the same outline; the
        // next check reads the opposite overlay, which must stay empty.
        EXPECT_EQ(eraser ? Marked() : Covered(drawlayer), want);
        EXPECT_EQ(eraser ? Covered(drawlayer) : Marked(), Unmarked()) << "the other overlay is touched";
        if (!eraser) {
          EXPECT_TRUE(PaintIsAll(0, 200, 0));
        }
      });
    }
  }
  Run();
}

TEST_F(PaintTools, TheCanvasShowsDuringTheDragWhatTheReleaseDraws) {
  struct Case {
    MAS::RadioButton MyDialog::*radio;
    bool eraser, shift;
  };
  const Case cases[] = {{&MyDialog::lineradio, false, false}, {&MyDialog::rectradio, true, true},
                        {&MyDialog::ellipseradio, false, true}, {&MyDialog::ellipseradio, true, false}};
  for (const Case& c : cases) {
    // Filled in one step and read in a later one, after this pass of the loop has ended, hence
    // shared ownership by both lambdas.
    auto shown = std::make_shared<std::vector<int>>();
    Choose(dlg->*c.radio);
    // Something under the shapes: a painted and a marked pixel.
    ClearPaint().Call([c] {
      session.paint.color = c.eraser ? maskcolor() : makecol(0, 200, 0);
      drawlayer.PutPixel(6, 6, makecol(10, 20, 30));
      // A line with equal ends marks a single cell.
      pinkmap.Line(8, 4, 8, 4);
    });
    script().Hold(c.shift ? KB_SHIFT_FLAG : 0);
    // The button stays down here, so the picture captured next is the preview.
    script().Move(ScreenX(3), ScreenY(2)).Press(1).Wait(1).Move(ScreenX(18), ScreenY(11)).Wait(2);
    script().Call([this, shown] {
      *shown = ShownPicture();
      // Nothing is drawn before the release: the layer and the mask hold
      // their one pixel each.
      auto count = [](const std::vector<std::string>& rows) {
        int n = 0;
        for (const std::string& row : rows) n += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        return n;
      };
      EXPECT_EQ(count(Covered(drawlayer)), 1);
      EXPECT_EQ(count(Marked()), 1);
    });
    // The release turns the preview into real paint or marks, and the canvas must look the same
    // pixel for pixel, including where the shape covers the two pixels put there before.
    script().Release(1).Wait(2).Hold(0).Call([this, shown] { EXPECT_EQ(ShownPicture(), *shown); });
  }
  Run();
}

TEST_F(PaintTools, FillTakesTheAreaAsThePictureWithTheLayerShowsIt) {
  // The picture: grey with a darker band; the layer: a wall across it.
  tile[0]->Rectfill(0, 10, kW - 1, kH - 1, MAS::Color(60, 60, 60));
  Choose(dlg->fillradio);
  script().Call([] {
    fitpaintlayer(kW, kH);
    // The wall fills column 12 from row 0 to 12. It separates the grey area above row 10 into two
    // halves, but the darker band reaches down to row 15, so a fill there passes under the wall
    // through rows 13 to 15.
    drawlayer.Vline(12, 0, 12, makecol(200, 0, 0));
    drawlayer.PutPixel(3, 3, makecol(128, 128, 128));  // paint of the picture's colour counts as that colour
  });
  struct Case {
    const char* what;
    int x, y;
    bool eraser;
  };
  // The cases build on each other, as nothing is cleared between them: by the last one both halves
  // are green and the wall is still red.
  const Case cases[] = {{"left of the wall", 2, 2, false},
                        {"right of the wall", 20, 5, false},
                        {"the band, under the wall's end", 5, 14, true},
                        {"the wall itself", 12, 4, false}};
  for (const Case& c : cases) {
    auto before = std::make_shared<std::vector<std::string>>();
    auto want = std::make_shared<std::vector<std::string>>();
    // Runs just before the click, so that the expected area is worked out from the layer as the
    // earlier fills left it.
    script().Call([c, before, want] {
      session.paint.color = c.eraser ? maskcolor() : makecol(0, 200, 0);
      // Allegro's floodfill over a copy of the picture with the layer over it.
      BITMAP* shown = create_bitmap(kW, kH);
      blit(*tile[0], shown, 0, 0, 0, 0, kW, kH);
      // draw_sprite skips mask-coloured pixels, so the picture shows through wherever the layer is
      // empty.
      draw_sprite(shown, drawlayer, 0, 0);
      BITMAP* filled = create_bitmap(kW, kH);
      blit(shown, filled, 0, 0, 0, 0, kW, kH);
      // This colour occurs in neither the picture nor the layer, so a pixel that differs
      // afterwards is one the fill reached.
      floodfill(filled, c.x, c.y, makecol(1, 2, 3));
      for (int y = 0; y < kH; ++y) {
        std::string row;
        for (int x = 0; x < kW; ++x) row += getpixel(filled, x, y) != getpixel(shown, x, y) ? '#' : '.';
        want->push_back(row);
      }
      destroy_bitmap(shown);
      destroy_bitmap(filled);
      *before = c.eraser ? Marked() : Covered(drawlayer);
    });
    ClickOver(c.x, c.y).Call([c, before, want] {
      SCOPED_TRACE(c.what);
      std::vector<std::string> got = c.eraser ? Marked() : Covered(drawlayer);
      // Expected is what was covered before plus the filled area, so a fill that removes earlier
      // paint fails as well as one that spills over.
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
          if ((*want)[y][x] == '#') (*before)[y][x] = '#';
      EXPECT_EQ(got, *before);
      EXPECT_EQ(session.history.undoname(), "fill");
    });
  }
  Run();
  EXPECT_EQ(getg(drawlayer.GetPixel(2, 2)), 200);
  EXPECT_EQ(getr(drawlayer.GetPixel(12, 4)), 0);  // the wall filled in green
}

TEST_F(PaintTools, FillOutsideThePictureDoesNothing) {
  Choose(dlg->fillradio);
  // Gives the layer the picture's size, so that an untouched layer reads as kH rows of dots.
  script().Call([] { fitpaintlayer(kW, kH); });
  ClickOver(-3, 5).Call([] {
    // An ineffective click must not leave an empty undo step either.
    EXPECT_EQ(Covered(drawlayer), Unmarked());
    EXPECT_FALSE(session.history.canundo());
  });
  // Row kH is the first one below the picture.
  ClickOver(5, kH).Call([] { EXPECT_EQ(Covered(drawlayer), Unmarked()); });
  Run();
}

TEST_F(PaintTools, FillOverAHugePictureWindingEveryRowRunsNoStackOut) {
  // A corridor that winds through every other row of a 2048 x 2048 picture:
  // a fill recursing per pixel would go millions of calls deep.
  constexpr int side = 2048;
  tile[0]->Create(side, side);
  tile[0]->Clear(MAS::Color(255, 255, 255));
  // The odd rows are walls with a single gap, at the right end in row 1, at the left end in row 3,
  // and so on in turn. A fill must therefore run the full width of a corridor before it gets to
  // the next.
  for (int y = 1; y < side; y += 2) {
    const int gap = (y / 2) % 2 ? 0 : side - 1;
    tile[0]->Hline(0, y, side - 1, MAS::Color(0, 0, 0));
    tile[0]->PutPixel(gap, y, MAS::Color(255, 255, 255));
  }
  Choose(dlg->fillradio);
  // ScreenX() and ScreenY() assume the small picture, so the position is worked out here: canvas
  // (198, 148) is over pixel 1024 - 2 = 1022 both ways, an even row and so a corridor.
  script().Move(dlg->canvas.x() + 200 - 2, dlg->canvas.y() + 150 - 2).Press(1).Wait(1).Release(1).Wait(1);
  Run();
  EXPECT_EQ(getg(drawlayer.GetPixel(0, 0)), 200);
  // The right end of the last corridor, reached through the gap in row 2045, at the far end of the
  // winding from (0, 0).
  EXPECT_EQ(getg(drawlayer.GetPixel(side - 1, side - 2)), 200);
  EXPECT_TRUE(ismaskcolor(drawlayer.GetPixel(5, 1)));  // the walls stay
}

TEST_F(PaintTools, LettersChooseTheToolsUnlessATextBoxHasTheFocus) {
  const struct {
    char letter;
    // The Pen comes last, so it is the current tool when 'l' is typed into the text box below; a
    // letter that got past the box would switch to the Line.
    Tool tool;
  } cases[] = {{'l', Tool::LINE}, {'r', Tool::RECTANGLE}, {'e', Tool::ELLIPSE},
               {'f', Tool::FILL}, {'s', Tool::SELECT},    {'p', Tool::PEN}};
  for (const auto& c : cases) {
    script().Type(std::string(1, c.letter)).Wait(1).Call([c] { EXPECT_EQ(tool(), c.tool) << c.letter; });
  }
  ClickOn(dlg->pathbox).Type("l").Wait(1).Call([] {
    EXPECT_EQ(tool(), Tool::PEN);
    EXPECT_EQ(std::string(dlg->pathbox.GetText()), "l");
  });
  Run();
}

TEST_F(PaintTools, AShapeIsOneStepNamedAfterIt) {
  const struct {
    MAS::RadioButton MyDialog::*radio;
    bool shift;
    const char* name;
  } cases[] = {{&MyDialog::lineradio, false, "line"},
               {&MyDialog::rectradio, false, "rectangle"},
               {&MyDialog::rectradio, true, "filled rectangle"},
               {&MyDialog::ellipseradio, false, "ellipse"},
               {&MyDialog::ellipseradio, true, "filled ellipse"}};
  for (const auto& c : cases) {
    Choose(dlg->*c.radio);
    DragOver(2, 2, 15, 11, {1, 0, 0}, c.shift ? KB_SHIFT_FLAG : 0).Call([c] {
      EXPECT_EQ(session.history.undoname(), c.name);
    });
    // The undo must take the whole shape away in one step, which also leaves the layer empty for
    // the next case.
    script().Ctrl('z').Wait(1).Call([] { EXPECT_EQ(Covered(drawlayer), Unmarked()); });
  }
  Run();
}

}  // namespace
