// The canvas keeps what it drew between redraws. Whatever the user does in
// between (values, pictures imported again or merged with paint, objects
// moved in the list, deleted and made anew, frames chosen, stepped through
// and played, undo and redo, zoom, pan, sliders), every redraw must show
// what the plain composition shows, with the joint marks over it.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "canvas/joint_overlay.h"
#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "document/document.h"
#include "document/pinkmap.h"
#include "editor_session.h"
#include "plain_frame.h"

namespace {

// Edits are queued on the script first and carried out by Run(). A Pick() inside a Call draws its
// number when the script gets there, one outside it while the edit is being queued, so moving a
// Pick() across that border changes the whole random run.
class CanvasEdits : public EditorSessionInFolder {
 protected:
  void SetUp() override {
    EditorSessionInFolder::SetUp();
    // The files must exist before the imports below. With six objects and five files, the last
    // object shares picture 0 with the first.
    for (int i = 0; i < kFiles; ++i) WritePicture(i);
    MakeObjects({"a", "b", "c", "d", "e", "f"});
    for (int i = 0; i < tiles; ++i) {
      Import(i, i % kFiles);
      for (int f = 0; f < kFrameCount; ++f) RandomValues(*tile[i], f);
    }
    dlg->onionskinbox.Select();
    dlg->transslider.SetPosition(150);
  }

  static constexpr int kFiles = 5;
  static constexpr int kFrameCount = 4;

  // Odd numbers get .tga and even ones .bmp, so the imports go through both formats.
  static std::string FileName(int i) { return "picture" + std::to_string(i) + (i % 2 ? ".tga" : ".bmp"); }

  // Pictures 0 and 1 share a size, so importing one over the other keeps
  // the size and changes only the pixels.
  void WritePicture(int i) {
    // Pictures 2, 3 and 4 come out as 28 x 30, 37 x 25 and 46 x 20, so importing one of them over
    // another changes the size.
    const int w = i < 2 ? 24 : 10 + 9 * i, h = i < 2 ? 16 : 40 - 5 * i;
    MAS::Bitmap b(w, h);
    b.Clear(MAS::Color(rng_() % 256, rng_() % 256, rng_() % 256));
    b.Rectfill(2, 2, w / 2, h / 2, MAS::Color(rng_() % 256, rng_() % 256, rng_() % 256));
    // Magenta is Allegro's mask colour in true colour, so masked drawing leaves this part of the
    // picture see-through.
    b.Rectfill(w / 2, h / 2, w - 3, h - 2, MAS::Color(255, 0, 255));
    ASSERT_TRUE(b.Save(FileName(i).c_str()));
  }

  static void Import(int object, int file) {
    std::snprintf(tile[object]->path, kPathSize, "%s", FileName(file).c_str());
    // The import event names no object, so the object is selected before it is sent.
    dlg->objlist.SetSelection(object);
    dlg->HandleEvent(dlg->importbutton, MAS::EV_ACTIVATE, 0, 0);
  }

  // Gives x in -150..149, y in -100..99 and stretch in 1..200, never 0. Visibility is left as it
  // is.
  void RandomValues(Tile& t, int f) {
    t.x[f] = static_cast<int16_t>(static_cast<int>(rng_() % 300) - 150);
    t.y[f] = static_cast<int16_t>(static_cast<int>(rng_() % 200) - 100);
    t.angle[f] = static_cast<uint8_t>(rng_() % 256);
    t.stretch[f] = static_cast<uint8_t>(1 + rng_() % 200);
    t.flip[f] = static_cast<uint8_t>(rng_() % 2);
  }

  // These hand the event straight to the window, without mouse or keyboard, so the caller puts the
  // widget in its new state first.
  static void Change(MAS::Widget& w, int value = 0) { dlg->HandleEvent(w, MAS::EV_CHANGE, value, 0); }
  static void Activate(MAS::Widget& w) { dlg->HandleEvent(w, MAS::EV_ACTIVATE, 0, 0); }
  static void Menu(int id) { dlg->HandleEvent(dlg->menubar, id, 0, 0); }
  static void Toggle(MAS::Widget& box) {
    if (box.Selected()) box.Deselect(); else box.Select();
    Activate(box);
  }

  // A number in 0..n - 1. n must be positive, so Pick(tiles) needs at least one object.
  int Pick(int n) { return static_cast<int>(rng_() % n); }

  // One edit of the named kind, as steps of the script; edits that redraw
  // more than once compare each redraw.
  void Edit(int kind, std::string& name, int step) {
    const int x = dlg->canvas.x(), y = dlg->canvas.y();
    switch (kind) {
      case 0: name = "angle"; script().Call([this] {
          dlg->anglescroller.SetPosition(Pick(256));
          Change(dlg->anglescroller, dlg->anglescroller.GetPosition());
        }); break;
      case 1: name = "stretch"; script().Call([this] {
          dlg->stretchscroller.SetPosition(Pick(200));
          Change(dlg->stretchscroller, dlg->stretchscroller.GetPosition());
        }); break;
      case 2: name = "visible or flip"; script().Call([this] {
          Toggle(Pick(2) ? dlg->visiblebox : dlg->flipbox);
        }); break;
      case 3: name = "select"; script().Call([this] {
          dlg->objlist.SetSelection(Pick(tiles));
          Change(dlg->objlist);
        }); break;
      case 4: name = "frame"; script().Call([this] {
          const int f = Pick(kFrameCount);
          dlg->framelist.SetSelection(f);
          Change(dlg->framelist, f);
        }); break;
      case 5: name = "up or down"; script().Call([this] { Activate(Pick(2) ? dlg->upbutton : dlg->downbutton); }); break;
      case 6: name = "import"; script().Call([this] { Import(selected(), Pick(kFiles)); }); break;
      // Only pictures 0 and 1 are rewritten. Name and size stay the same, so a canvas that judged
      // by those alone would go on showing the old pixels.
      case 7: name = "file rewritten and imported"; script().Call([this] {
          const int file = Pick(2);
          WritePicture(file);
          Import(selected(), file);
        }); break;
      case 8: name = "merge"; script().Call([this] {
          Menu(CMD_EDIT_BITMAP);
          const Tile& t = *tile[selected()];
          // The layer is fitted to the picture before the lines are drawn, as their end points are
          // picked within the picture's size. The edit ends back in animation mode because
          // Compare() skips paint mode.
          fitpaintlayer(t.w(), t.h());
          drawlayer.Line(Pick(t.w()), Pick(t.h()), Pick(t.w()), Pick(t.h()), MAS::Color(Pick(256), 9, 99));
          pinkmap.Line(Pick(t.w()), Pick(t.h()), Pick(t.w()), Pick(t.h()));
          Activate(dlg->mergebutton);
          Menu(CMD_EDIT_ANIMATION);
        }); break;
      // Counts on the four zoom commands having consecutive ids.
      case 9: name = "zoom"; script().Call([this] { Menu(CMD_ZOOM_1 + Pick(4)); }); break;
      case 10: name = "sliders"; script().Call([this] {
          MAS::Slider* sliders[] = {&dlg->bgredslider, &dlg->bggreenslider, &dlg->bgblueslider, &dlg->transslider};
          MAS::Slider& s = *sliders[Pick(4)];
          s.SetPosition(Pick(256));
          Change(s);
        }); break;
      case 11: name = "onion skin or crosshair"; script().Call([this] {
          Toggle(Pick(2) ? dlg->onionskinbox : dlg->crosshairbox);
        }); break;
      case 12: name = "copy and paste a frame"; script().Call([this] {
          Activate(dlg->copyframebutton);
          // The target may be the very frame that was copied.
          const int f = Pick(kFrameCount);
          dlg->framelist.SetSelection(f);
          Change(dlg->framelist, f);
          Activate(dlg->pasteframebutton);
        }); break;
      case 13:
        name = "delete and make another";
        ClickOn(dlg->delobjbutton);
        // Enter answers the window that the delete button opens, after a tick for it to appear. A
        // new object then follows, so the edit leaves as many objects as it found.
        script().Wait(1).Key(KEY_ENTER, '\r').Wait(1).Call([this] {
          newobj("new");
          enableobjcontrols(true);
          updatecountcontrols();
          for (int f = 0; f < kFrameCount; ++f) RandomValues(*tile[selected()], f);
          Import(selected(), Pick(kFiles));
        });
        break;
      case 14: {
        name = "drag";
        // Presses fall in 1..398 by 1..298, clear of column 0 and row 0, where the canvas ignores
        // them. The drag goes up to 29 pixels right and up, and so may end outside the canvas.
        const int mx = 1 + Pick(398), my = 1 + Pick(298);
        script().Move(x + mx, y + my).Press(1).Move(x + mx + Pick(30), y + my - Pick(30)).Wait(1).Release(1);
        break;
      }
      case 15: {
        name = "pan";
        const int mx = 1 + Pick(398), my = 1 + Pick(298);
        script().Move(x + mx, y + my).Press(2).Move(x + Pick(400), y + Pick(300)).Wait(1).Release(2);
        break;
      }
      case 16: name = "export rectangle"; script().Call([this] {
          MAS::SpinBox* spins[] = {&dlg->x1spin, &dlg->y1spin, &dlg->x2spin, &dlg->y2spin};
          MAS::SpinBox& s = *spins[Pick(4)];
          // Each corner value is picked alone in -150..149, so the rectangle may well have its
          // corners in reverse order.
          s.SetPosition(Pick(300) - 150);
          Change(s);
        }); break;
      case 17: {
        name = "walk through the frames";
        // Away from the lists and text boxes, which keep Page Down.
        script().Call([] { dlg->SetFocus(nullptr); });
        // Page Down comes up two times in three, so the walk tends forward but also turns back.
        const int key = Pick(3) ? KEY_PGDN : KEY_PGUP;
        for (int i = 1 + Pick(5); i > 0; --i)
          script().Key(key).Wait(1).Call([this, step, name] { Compare(step, name); });
        break;
      }
      case 18: {
        name = "play";
        script().Call([this] {
          setplaybackfps(10 + Pick(51));
          // Both ends are picked in 0..4, so the range may be a single frame, run backwards, or
          // take in frame 4, which SetUp() gave no random values.
          exrange.start = Pick(kFrameCount + 1);
          exrange.finish = Pick(kFrameCount + 1);
        });
        script().Key(KEY_F5);
        // Compares on each of 5 to 24 ticks while playing, as a stale part of the canvas could be
        // covered up again by a later frame. The lambda holds its own copy of the name.
        for (int i = 5 + Pick(20); i > 0; --i) script().Wait(1).Call([this, step, name] { Compare(step, name); });
        script().Key(KEY_F5);
        break;
      }
      case 19: name = "undo"; script().Ctrl('z'); break;
      case 20: name = "redo"; script().Key(KEY_Y, MAS::ControlCharacter('y'), KB_CTRL_FLAG); break;
    }
  }

  // The canvas as shown against the plain composition of the same document.
  void Compare(int step, const std::string& name) {
    // After the first difference the comparisons still queued do nothing, so one fault is reported
    // once, with the edit that brought it out.
    if (paintmode || failed_) return;
    // The settings are read from the editor at the moment of comparing, so both pictures are made
    // from the same state.
    const FrameView view{getbgcolor(), crosshair(), drawlastframe(), gettransparency(),
                         true, exrange.x1, exrange.y1, exrange.x2, exrange.y2};
    MAS::Bitmap want(400, 300);
    // offx and offy hold the pan kept so far, toffx and toffy that of a drag still under way; the
    // canvas shows their sum.
    plaincanvas(want, tile, tiles, frame, offx + toffx, offy + toffy, zoom, view);
    // The marks over the frame are the canvas's own, drawn after it.
    drawjointoverlay(want, frame, zoom, offx + toffx, offy + toffy, selected());
    BITMAP* shown = driver().Shown();
    for (int py = 0; py < 300; ++py)
      for (int px = 0; px < 400; ++px) {
        // The screen is read at the canvas's place in the window, the wanted picture from its own
        // corner.
        const int got = getpixel(shown, dlg->canvas.x() + px, dlg->canvas.y() + py), w = want.GetPixel(px, py);
        // Equal values are equal colours; only unequal ones need taking apart.
        if (got != w && (getr(got) != getr(w) || getg(got) != getg(w) || getb(got) != getb(w))) {
          ADD_FAILURE() << "after edit " << step << " (" << name << "), canvas pixel " << px << ", " << py;
          failed_ = true;
          return;
        }
      }
  }

  // A fixed seed, so that a failing step number names the same edit in the next run.
  std::mt19937 rng_{11};
  bool failed_ = false;
};

TEST_F(CanvasEdits, EveryRedrawAfterRandomEditsShowsThePlainComposition) {
  // The kinds have a generator of their own, so their order does not depend on how many numbers
  // the edits draw.
  std::mt19937 kinds(5);
  script().Wait(1).Call([this] { Compare(-1, "start"); });
  for (int step = 0; step < 300; ++step) {
    // Shared with the queued comparison, which runs long after this turn of the loop has ended.
    auto name = std::make_shared<std::string>();
    // The 21 must match the cases 0..20 in Edit(): a new kind is not reached until it is raised.
    Edit(static_cast<int>(kinds() % 21), *name, step);
    script().Call([this, step, name] { Compare(step, *name); });
  }
  // Nothing queued above has happened yet; the edits and comparisons all take place in here.
  Run();
  EXPECT_FALSE(failed_);
}

}  // namespace
