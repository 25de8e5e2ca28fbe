// Every kind of change a user makes is one step: after it, Ctrl+Z brings
// back the whole document (every value of every object in every frame, the
// names, the pictures, the export range, the frame names, the paint layer),
// the selection, the current frame, the controls and the canvas exactly as
// they were, and Ctrl+Y does the step again. One table, one row per kind.
#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/history_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "document/session.h"
#include "document_copy.h"
#include "editor_session.h"

namespace {

// Everything undo must put back: the document and where the user was.
struct Snapshot {
  DocumentCopy document;
  int selection, frame;
  bool operator==(const Snapshot& o) const {
    return document == o.document && selection == o.selection && frame == o.frame;
  }

  // Plain frame would name the member here, so the global current frame needs the leading colons.
  static Snapshot Take() { return {DocumentCopy::Take(), selected(), ::frame}; }
};

// GoogleTest prints both snapshots through this when a comparison fails, so a mismatch reads as
// values rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
  return out << s.document << ", selection " << s.selection << ", frame " << s.frame;
}

// StepCase mentions Undo& in its function types, while Undo takes StepCase as its parameter type.
// A reference to an incomplete type is enough to break that circle.
class Undo;

// One row of the table. Both functions only add steps to the fixture's script, which plays later
// in Run(). prepare may be null, but act is called unchecked, so a row has to supply it.
struct StepCase {
  const char* name;
  std::function<void(Undo&)> prepare;  // what comes before, not part of the step
  std::function<void(Undo&)> act;      // the step itself
  // Compared exactly, first with the history's undo name after the step and then with its redo
  // name after Ctrl+Z.
  std::string undoname;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// The fixture the table's rows work on. Their lambdas are not members, so the helpers they call
// through Undo& are made public by the using lines. Coordinates taken from widgets are computed
// while the script is being built, not when the step plays, so a row must not rely on a widget
// that moves during its own script.
class Undo : public EditorSessionInFolder, public ::testing::WithParamInterface<StepCase> {
 public:
  using EditorSession::ClickInTweenWindow;
  using EditorSession::ClickOn;
  using EditorSession::ContextMenu;
  using EditorSession::NewObject;
  using EditorSession::PickMenu;
  using EditorSession::script;

  // Objects arm (20 x 10), leg (12 x 16) and body (no picture) with values
  // differing by frame, frame 3 current, arm selected, a named frame and an
  // export range.
  void SetUp() override {
    EditorSessionInFolder::SetUp();
    WritePicture("arm.bmp", 20, 10, MAS::Color(200, 40, 40));
    WritePicture("leg.bmp", 12, 16, MAS::Color(40, 200, 40));
    // Not loaded here: only the ImportPicture row names it. It differs from arm.bmp in size and
    // colour, so importing it changes the picture.
    WritePicture("other.bmp", 8, 8, MAS::Color(40, 40, 200));
    MakeObjects({"arm", "leg", "body"});
    for (int i = 0; i < tiles; ++i)
      for (int f = 0; f < kFrames; ++f) {
        // In frame 3 this puts arm at x 3 - 40 = -37 and, with the next line, y -3. The canvas
        // drags that begin at (-35, 2) start close to that point.
        tile[i]->x[f] = static_cast<int16_t>(10 * i + f % 7 - 40);
        tile[i]->y[f] = static_cast<int16_t>(5 * i - f % 5);
        // The cast keeps the angle modulo 256: arm in frame 86 gets 258, stored as 2.
        tile[i]->angle[f] = static_cast<uint8_t>(f * 3 + i);
      }
    Import(0, "arm.bmp");
    Import(1, "leg.bmp");
    framenames[7] = "wave";
    showframelist();
    // The last two values are the start and finish frames, hence the 1-6 in the names of the tween
    // steps. SetStart picks frame 3 and SetFinish frame 5, both different from these, as a step
    // that changed nothing would fail the test.
    exrange = ExportRange{-30, -20, 30, 20, 1, 6};
    setspinner();
    SelectFrame(3);
    dlg->objlist.SetSelection(0);
    fillobjvalues();
  }

  // The light block covers only the upper left part, (1, 1) to (10, 5) in arm.bmp, so a flipped
  // picture does not look like the unflipped one. A failed save ends this function only; SetUp()
  // carries on after it.
  static void WritePicture(const char* name, int w, int h, MAS::Color c) {
    MAS::Bitmap b(w, h);
    b.Clear(c);
    b.Rectfill(1, 1, w / 2, h / 2, MAS::Color(250, 250, 250));
    ASSERT_TRUE(b.Save(name));
  }
  // Acts at once instead of through the script. The path is written first because loadBitmap() is
  // given no file name.
  static void Import(int object, const char* file) {
    std::snprintf(tile[object]->path, kPathSize, "%s", file);
    tile[object]->loadBitmap();
  }
  // SetSelection() is followed by the change event delivered by hand, so the dialog handles the
  // new frame immediately, without a scripted click.
  static void SelectFrame(int f) {
    dlg->framelist.SetSelection(f);
    dlg->HandleEvent(dlg->framelist, MAS::EV_CHANGE, f, 0);
  }

  // Script steps.
  MAS::Script& HoldOn(int x, int y, int ticks) { return script().Move(x, y).Press(1).Wait(ticks).Release(1).Wait(1); }
  // The row's position is looked up when the step is queued, so it reflects the list as it stands
  // before the script plays.
  MAS::Script& ClickRow(const MAS::ListBox& list, int row) {
    const MAS::Point p = list.RowCentre(row);
    return script().Click(p.x, p.y).Wait(1);
  }
  // Takes offsets from the point (200, 150) inside the canvas, so negative values lie left of it
  // or above it. For example, (-50, -40) to (60, 45) presses at canvas pixel (150, 110) and
  // releases at (260, 195).
  MAS::Script& CanvasDrag(int fx1, int fy1, int fx2, int fy2) {
    const int x = dlg->canvas.x() + 200, y = dlg->canvas.y() + 150;
    return script().Drag(x + fx1, y + fy1, x + fx2, y + fy2, 6).Wait(1);
  }
  MAS::Script& PaintMode() { return PickMenu(1, 0); }
  // A Pen stroke over the 20 x 10 picture, at zoom 1 without a pan.
  MAS::Script& Stroke(int px1, int py1, int px2, int py2) { return CanvasDrag(px1 - 10, py1 - 5, px2 - 10, py2 - 5); }

  // The canvas as shown, for comparing what the user sees.
  std::vector<int> ShownCanvas() {
    std::vector<int> out;
    // Reads what the driver has put on screen, not the document, so callers first let the script
    // wait for the redraw.
    BITMAP* shown = driver().Shown();
    const MAS::Widget& c = dlg->canvas;
    // Samples every third pixel in both directions, about one in nine. The fixed order lets two
    // results be compared element by element.
    for (int y = c.y(); y < c.y() + c.h(); y += 3)
      for (int x = c.x(); x < c.x() + c.w(); x += 3) out.push_back(getpixel(shown, x, y));
    return out;
  }

  // The controls show the document: the selected object's values at the
  // current frame, the lists' names, the export range.
  static void ExpectControlsInLine() {
    // A wrong list size ends only this check, not the calling test, and avoids comparing the rest
    // against a list out of step with the document.
    ASSERT_EQ(dlg->objlist.Size(), tiles);
    EXPECT_EQ(dlg->framelist.Selection(), frame);
    // Without objects there is no selected tile to read.
    if (tiles > 0) {
      const Tile& t = *tile[selected()];
      EXPECT_EQ(dlg->anglescroller.GetPosition(), t.angle[frame]);
      // The scroller counts from 0 and stretch from 1, so a stretch of 100 shows as position 99.
      EXPECT_EQ(dlg->stretchscroller.GetPosition(), t.stretch[frame] - 1);
      EXPECT_EQ(dlg->visiblebox.Selected(), t.visible[frame] != 0);
      EXPECT_EQ(dlg->flipbox.Selected(), t.flip[frame] != 0);
      EXPECT_STREQ(dlg->pathbox.GetText(), t.path);
      EXPECT_EQ(std::string(dlg->labels[9].GetText()), "Object: " + selectedname());
    }
    EXPECT_EQ(dlg->x1spin.GetPosition(), exrange.x1);
    EXPECT_EQ(dlg->y2spin.GetPosition(), exrange.y2);
    EXPECT_EQ(std::string(dlg->labels[16].GetText()),
              "Export from " + std::to_string(exrange.start) + " to " + std::to_string(exrange.finish));
    // With a single object left the delete button must be disabled, so this also has to follow an
    // undo that changes the object count.
    EXPECT_EQ(dlg->delobjbutton.Disabled(), tiles < 2);
  }

  // Filled by script steps while Run() plays and read by later steps of the same script, so they
  // have to outlive the lambdas.
  Snapshot before_, after_;
  std::vector<int> shownbefore_, shownafter_;
  // prepare may add history steps of its own, such as the stroke before Merge, so the count is
  // compared with this value plus one, not with one.
  std::size_t stepsbefore_ = 0;
};

// Builds the whole scenario first: prepare, snapshot, act, snapshot, undo, redo, then undo and
// redo by the other key. The checks sit in Call steps so that each sees the editor at its own
// point in that sequence.
TEST_P(Undo, OneStepTakenBackAndDoneAgainRestoresEverything) {
  const StepCase& c = GetParam();
  if (c.prepare) c.prepare(*this);
  script().Wait(2).Call([&] {
    before_ = Snapshot::Take();
    shownbefore_ = ShownCanvas();
    stepsbefore_ = session.history.steps();
  });
  c.act(*this);
  script().Wait(2).Call([&] {
    after_ = Snapshot::Take();
    shownafter_ = ShownCanvas();
    // Without this check a row whose input missed its target could pass the undo and redo
    // comparisons, as both snapshots would be equal.
    EXPECT_FALSE(after_ == before_) << "the step changed nothing";
    EXPECT_EQ(session.history.steps(), stepsbefore_ + 1) << "not exactly one step";
    EXPECT_EQ(session.history.undoname(), c.undoname);
  });
  script().Ctrl('z').Wait(2).Call([&] {
    EXPECT_EQ(Snapshot::Take(), before_);
    // Comparing inside EXPECT_TRUE makes a failure print the message instead of pixel values.
    EXPECT_TRUE(ShownCanvas() == shownbefore_) << "the canvas differs after the undo";
    ExpectControlsInLine();
    EXPECT_EQ(session.history.redoname(), c.undoname);
  });
  script().Key(KEY_Y, MAS::ControlCharacter('y'), KB_CTRL_FLAG).Wait(2).Call([&] {
    EXPECT_EQ(Snapshot::Take(), after_);
    EXPECT_TRUE(ShownCanvas() == shownafter_) << "the canvas differs after the redo";
    ExpectControlsInLine();
  });
  // Ctrl+Shift+Z redoes too: undo once more and redo that way.
  script().Ctrl('z').Wait(1).Key(KEY_Z, MAS::ControlCharacter('z'), KB_CTRL_FLAG | KB_SHIFT_FLAG).Wait(2).Call([&] {
    // If Ctrl+Shift+Z were ignored, the document would still be in its state before the step,
    // which was checked above to differ from after_.
    EXPECT_EQ(Snapshot::Take(), after_);
  });
  // Nothing queued above happens until here. The lambdas capture by reference, so the script has
  // to finish before this function returns.
  Run();
}

// The rows are built when the tests are registered, before any SetUp(), so dlg may be used only
// inside the lambdas. The last lambda turns each row's name into part of the test name, which must
// be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, Undo,
    ::testing::Values(
        StepCase{"AngleScrollerHeld", nullptr,
                 [](Undo& t) {
                   const MAS::Scroller& s = dlg->anglescroller;
                   // Presses just inside the right edge and holds for 12 ticks; however often the
                   // angle changes meanwhile, it must count as one step.
                   t.HoldOn(s.x() + s.w() - 2, s.y() + s.h() / 2, 12);
                 },
                 "turn arm"},
        StepCase{"AngleScrollerWheelNotches", nullptr,
                 [](Undo& t) {
                   const MAS::Scroller& s = dlg->anglescroller;
                   t.script().Move(s.x() + s.w() / 2, s.y() + s.h() / 2).Wait(1);
                   // Three separate wheel movements, 5 ticks apart, have to join into one step.
                   t.script().Wheel(-1).Wait(5).Wheel(-1).Wait(5).Wheel(-2).Wait(1);
                 },
                 "turn arm"},
        StepCase{"StretchThumbDragged", nullptr,
                 [](Undo& t) {
                   const MAS::Scroller& s = dlg->stretchscroller;
                   // Multiplying before dividing matters in integers: 99 / 200 on its own would be
                   // 0. For a scroller 228 wide the result is 14 + 200 * 99 / 200 = 113 pixels
                   // from its left edge.
                   const int thumb = s.x() + 14 + (s.w() - 28) * 99 / 200;
                   t.script().Drag(thumb, s.y() + s.h() / 2, thumb - 60, s.y() + s.h() / 2, 8).Wait(1);
                 },
                 "stretch arm"},
        StepCase{"Visible", nullptr, [](Undo& t) { t.ClickOn(dlg->visiblebox).Wait(1); }, "hide arm"},
        StepCase{"Flip", nullptr, [](Undo& t) { t.ClickOn(dlg->flipbox).Wait(1); }, "flip arm"},
        StepCase{"SpinBoxHeld", nullptr,
                 [](Undo& t) {
                   const MAS::SpinBox& s = dlg->x2spin;
                   t.HoldOn(s.x() + s.w() - 3, s.y() + 3, 15);
                 },
                 "export rectangle"},
        StepCase{"CanvasDrag", nullptr, [](Undo& t) { t.CanvasDrag(-35, 2, 40, 30); }, "move arm"},
        StepCase{"NudgeBurst", [](Undo& t) { t.CanvasDrag(-35, 2, -35, 2); },
                 [](Undo& t) {
                   // Four key presses in quick succession must become one step. Left takes back
                   // only one of the two moves to the right, so the object does not end where it
                   // began.
                   t.script().Key(KEY_RIGHT).Wait(1).Key(KEY_RIGHT).Wait(1);
                   t.script().Key(KEY_UP, 0, KB_SHIFT_FLAG).Wait(1).Key(KEY_LEFT).Wait(1);
                 },
                 "move arm"},
        StepCase{"ExportRectangleDrawn", nullptr,
                 [](Undo& t) {
                   // The button has to come first: a plain drag on the canvas can move an object,
                   // as the CanvasDrag row shows.
                   t.ClickOn(dlg->exrangebutton).Wait(1);
                   t.CanvasDrag(-50, -40, 60, 45);
                 },
                 "export rectangle"},
        StepCase{"NewObject", nullptr, [](Undo& t) { t.NewObject("hand"); }, "new object hand"},
        StepCase{"RenameObject", nullptr,
                 [](Undo& t) { t.ClickOn(dlg->renobjbutton).Wait(1).Key(KEY_END).Type("2").Key(KEY_ENTER, '\r').Wait(1); },
                 "rename arm"},
        StepCase{"DeleteObject", [](Undo& t) { t.ClickRow(dlg->objlist, 1); },
                 [](Undo& t) { t.ClickOn(dlg->delobjbutton).Wait(1).Key(KEY_ENTER, '\r').Wait(1); }, "delete leg"},
        StepCase{"MoveUp", [](Undo& t) { t.ClickRow(dlg->objlist, 2); },
                 [](Undo& t) { t.ClickOn(dlg->upbutton).Wait(1); }, "move body up"},
        StepCase{"MoveDown", nullptr, [](Undo& t) { t.ClickOn(dlg->downbutton).Wait(1); }, "move arm down"},
        StepCase{"RenameFrame", nullptr,
                 [](Undo& t) { t.ClickOn(dlg->renframebutton).Wait(1).Type("lift").Key(KEY_ENTER, '\r').Wait(1); },
                 "rename frame 3"},
        StepCase{"PasteFrame",
                 [](Undo& t) {
                   // Frames 1 and 4 differ, so the paste has an effect: arm has x -39, y -1, angle
                   // 3 in frame 1 and x -36, y -4, angle 12 in frame 4.
                   t.ClickRow(dlg->framelist, 1);
                   t.ClickOn(dlg->copyframebutton).Wait(1);
                   t.ClickRow(dlg->framelist, 4);
                 },
                 [](Undo& t) { t.ClickOn(dlg->pasteframebutton).Wait(1); }, "paste frame 4"},
        StepCase{"SetStart", nullptr, [](Undo& t) { t.ClickOn(dlg->setstartbutton).Wait(1); }, "set start 3"},
        StepCase{"SetFinish", [](Undo& t) { t.ClickRow(dlg->framelist, 5); },
                 [](Undo& t) { t.ClickOn(dlg->setfinishbutton).Wait(1); }, "set finish 5"},
        StepCase{"ImportPicture",
                 [](Undo& t) { t.script().Call([] { std::snprintf(tile[0]->path, kPathSize, "other.bmp"); }); },
                 [](Undo& t) { t.ClickOn(dlg->importbutton).Wait(1); }, "import picture arm"},
        StepCase{"PathTyped", nullptr,
                 [](Undo& t) {
                   t.ClickOn(dlg->pathbox).Key(KEY_END).Type("x").Wait(1);
                   // Leaves the path box by clicking the frame that is already current, so the
                   // path changes but the current frame does not.
                   t.ClickRow(dlg->framelist, 3);
                 },
                 "path of arm"},
        StepCase{"PenStroke", [](Undo& t) { t.PaintMode(); }, [](Undo& t) { t.Stroke(2, 2, 15, 8); }, "pen stroke"},
        StepCase{"Merge",
                 [](Undo& t) {
                   t.PaintMode();
                   t.Stroke(2, 2, 15, 8);
                 },
                 [](Undo& t) { t.ClickOn(dlg->mergebutton).Wait(1); }, "merge arm"},
        StepCase{"Clear",
                 [](Undo& t) {
                   // The stroke gives Clear something to remove; its own history step falls before
                   // the count is taken.
                   t.PaintMode();
                   t.Stroke(2, 2, 15, 8);
                 },
                 [](Undo& t) { t.ClickOn(dlg->clearbutton).Wait(1); }, "clear paint"},
        // The stroke on leg (12 x 16) is not merged; undoing a change of the
        // object count must keep it, though arm, the first object, is of
        // another size.
        StepCase{"NewObjectAfterAStrokeInSingleBitmapMode",
                 [](Undo& t) {
                   // Leg has to be selected before painting starts. Stroke() subtracts half of
                   // arm's size, so the drag is given directly: with halves 6 and 8, it runs from
                   // pixel (2, 2) to (9, 13) of leg.
                   t.ClickRow(dlg->objlist, 1);
                   t.PaintMode();
                   t.CanvasDrag(-4, -6, 3, 5);
                 },
                 [](Undo& t) { t.NewObject("hand"); }, "new object hand"},
        StepCase{"DeleteObjectAfterAStrokeInSingleBitmapMode",
                 [](Undo& t) {
                   // Here the painted object is itself the one deleted, so undo has to return both
                   // leg and its unmerged stroke.
                   t.ClickRow(dlg->objlist, 1);
                   t.PaintMode();
                   t.CanvasDrag(-4, -6, 3, 5);
                 },
                 [](Undo& t) { t.ClickOn(dlg->delobjbutton).Wait(1).Key(KEY_ENTER, '\r').Wait(1); }, "delete leg"},
        StepCase{"Line", [](Undo& t) { t.PaintMode().Type("l").Wait(1); },
                 [](Undo& t) { t.Stroke(2, 8, 17, 1); }, "line"},
        StepCase{"FilledRectangleInTheMaskColour",
                 [](Undo& t) {
                   // Set inside a Call so that the colour changes when the script reaches this
                   // point, after the tool has been chosen.
                   t.PaintMode().Type("r").Wait(1).Call([] { session.paint.color = makecol(255, 0, 255); });
                   // Shift stays down across the snapshot and through the stroke, until Hold(0) at
                   // the end of the step releases it.
                   t.script().Hold(KB_SHIFT_FLAG);
                 },
                 [](Undo& t) { t.Stroke(3, 2, 12, 7).Hold(0); }, "filled rectangle"},
        StepCase{"Ellipse", [](Undo& t) { t.PaintMode().Type("e").Wait(1); },
                 [](Undo& t) { t.Stroke(1, 1, 18, 8); }, "ellipse"},
        StepCase{"Fill", [](Undo& t) { t.PaintMode().Type("f").Wait(1); }, [](Undo& t) { t.Stroke(15, 8, 15, 8); },
                 "fill"},
        StepCase{"Cut",
                 [](Undo& t) {
                   // Marking the area belongs to the preparation, so only Ctrl+X may add the
                   // counted step.
                   t.PaintMode().Type("s").Wait(1);
                   t.Stroke(2, 2, 9, 6);
                 },
                 [](Undo& t) { t.script().Ctrl('x').Wait(1); }, "cut"},
        StepCase{"DeleteSelection",
                 [](Undo& t) {
                   t.PaintMode().Type("s").Wait(1);
                   t.Stroke(4, 1, 16, 8);
                 },
                 [](Undo& t) { t.script().Key(KEY_DEL).Wait(1); }, "delete selection"},
        StepCase{"Paste",
                 [](Undo& t) {
                   // The copied area spans 6 by 4 from corner to corner, as does the second one,
                   // from (10, 4) to (16, 8).
                   t.PaintMode().Type("s").Wait(1);
                   t.Stroke(0, 0, 6, 4);
                   t.script().Ctrl('c').Wait(1);
                   // An area of the piece's size: the one it leaves marked.
                   t.Stroke(10, 4, 16, 8);
                 },
                 [](Undo& t) { t.script().Ctrl('v').Wait(1).Key(KEY_ENTER, '\r').Wait(1); }, "paste"},
        StepCase{"Tween", nullptr, [](Undo& t) { t.script().Ctrl('t').Wait(1); }, "tween arm 1-6"},
        StepCase{"TweenEveryObjectFromTheWindow", nullptr,
                 [](Undo& t) {
                   t.ContextMenu(dlg->framelist, 3, 5);
                   // With no remembered choice the window opens on the selected object and linear
                   // easing, so both clicks change what OK will do.
                   t.ClickInTweenWindow("Every object");
                   t.ClickInTweenWindow("Ease in-out");
                   t.ClickInTweenWindow("OK");
                 },
                 "tween every object 1-6"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
