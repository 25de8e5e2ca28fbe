// Thousands of random clicks, drags and keys over the whole window, popups
// included, must keep the document consistent and never crash; and random
// edits mixed with undo and redo must bring back the document exactly as
// it was at every step.
#include <allegro.h>
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/session.h"
#include "document_copy.h"
#include "editor_session.h"

namespace {

class Soak : public EditorSessionInFolder {};

void CheckInvariants() {
  ASSERT_LE(tiles, kMaxObjects);
  ASSERT_EQ(dlg->objlist.Size(), tiles);
  ASSERT_EQ(dlg->framelist.Size(), 256);
  if (tiles > 0) {
    ASSERT_GE(selected(), 0);
    ASSERT_LT(selected(), tiles);
  }
  for (int i = 0; i < tiles; ++i) ASSERT_NE(tile[i], nullptr);
  ASSERT_EQ(dlg->delobjbutton.Disabled(), tiles < 2);
  ASSERT_EQ(dlg->renobjbutton.Disabled(), tiles < 1);
}

TEST_F(Soak, RandomInputKeepsTheDocumentConsistent) {
  std::mt19937 rng(20261215);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const int keys[] = {KEY_ENTER, KEY_ESC, KEY_TAB, KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_BACKSPACE, KEY_DEL};
  const int steps = 4000;
  for (int i = 0; i < steps; ++i) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2:
      case 3:
        script().Click(pick(640), pick(480), 1 + (pick(8) == 0 ? 1 : 0));
        break;
      case 4: {
        // Mostly over the controls that create and move objects.
        const MAS::Widget* hot[] = {&dlg->newobjbutton, &dlg->delobjbutton, &dlg->upbutton, &dlg->downbutton,
                                    &dlg->renobjbutton, &dlg->copyframebutton, &dlg->pasteframebutton};
        ClickOn(*hot[pick(7)]);
        break;
      }
      case 5:
        script().Drag(pick(640), pick(480), pick(640), pick(480), 1 + pick(4));
        break;
      case 6:
        script().Key(keys[pick(9)], 0);
        break;
      case 7:
        script().Type(std::string(1, static_cast<char>('a' + pick(26))));
        break;
      case 8:
        script().Key(KEY_ENTER, '\r');
        break;
      default:
        script().Wait(1 + pick(3));
        break;
    }
    if (i % 10 == 0) script().Call([] { CheckInvariants(); });
  }
  // File > Exit may end the loop early; go on until the script is played.
  while (!script().Empty()) {
    CloseDiscarding();
    dlg->Execute();
    CheckInvariants();
  }
  RecordProperty("objects_at_end", tiles);
}

// Each history version is one document: whenever the history stands at a
// version seen before (after an undo, a redo, or a step of its gesture
// joined with), the document must be the one seen then.
TEST_F(Soak, RandomEditsWithUndoAndRedoBringBackTheDocumentAsItWas) {
  struct Picture {
    const char* name;
    int w, h;
  };
  const Picture pictures[] = {{"wide.bmp", 20, 10}, {"tall.bmp", 12, 16}, {"small.bmp", 6, 6}};
  for (const Picture& p : pictures) {
    MAS::Bitmap b(p.w, p.h);
    b.Clear(MAS::Color(10 * p.w, 200, 10 * p.h));
    b.Rectfill(1, 1, p.w / 2, p.h / 2, MAS::Color(250, 250, 250));
    ASSERT_TRUE(b.Save(p.name));
  }
  std::mt19937 rng(20261218);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const MAS::Widget& canvas = dlg->canvas;
  const int cx = canvas.x() + canvas.w() / 2, cy = canvas.y() + canvas.h() / 2;
  std::map<uint64_t, DocumentCopy> seen;
  int undos = 0, matched = 0;
  NewObject("first");
  for (int i = 0; i < 600; ++i) {
    switch (pick(14)) {
      case 0: NewObject("o" + std::to_string(i)); break;
      case 1: {
        const MAS::Point p = dlg->objlist.RowCentre(pick(4));
        script().Click(p.x, p.y).Wait(1);
        break;
      }
      case 2: ClickOn(dlg->delobjbutton).Wait(1).Key(KEY_ENTER, '\r').Wait(1); break;
      case 3: ClickOn(pick(2) ? dlg->upbutton : dlg->downbutton).Wait(1); break;
      case 4:
      case 5: script().Drag(cx + pick(21) - 10, cy + pick(21) - 10, cx + pick(21) - 10, cy + pick(21) - 10, 3).Wait(1); break;
      case 6:
      case 7: script().Ctrl('z').Wait(1).Call([&] { ++undos; }); break;
      case 8: script().Key(KEY_Y, MAS::ControlCharacter('y'), KB_CTRL_FLAG).Wait(1); break;
      case 9: {
        const char* picture = pictures[pick(3)].name;
        script().Call([picture] {
          if (tiles > 0) std::snprintf(tile[selected()]->path, kPathSize, "%s", picture);
        });
        ClickOn(dlg->importbutton).Wait(1);
        break;
      }
      case 10: PickMenu(1, pick(2)); break;  // single-bitmap mode and back
      case 11: ClickOn(dlg->renframebutton).Wait(1).Type("f" + std::to_string(i)).Key(KEY_ENTER, '\r').Wait(1); break;
      case 12: {
        const MAS::Point p = dlg->framelist.RowCentre(pick(4));
        script().Click(p.x, p.y).Wait(1);
        break;
      }
      default: ClickOn(pick(2) ? dlg->setstartbutton : dlg->clearbutton).Wait(1); break;
    }
    script().Wait(1).Call([&] {
      DocumentCopy now = DocumentCopy::Take();
      now.ForgetEmptyPaint();
      auto [at, added] = seen.emplace(session.history.version(), now);
      if (added) return;
      ++matched;
      ASSERT_EQ(now, at->second) << "the document differs from the one of the same history version";
    });
  }
  Run();
  EXPECT_GT(undos, 50);
  EXPECT_GT(matched, 50);
}

}  // namespace
