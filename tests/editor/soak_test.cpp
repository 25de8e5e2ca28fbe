// Thousands of random clicks, drags and keys over the whole window, popups
// included, must keep the document consistent and never crash.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "app/main_window.h"
#include "document/document.h"
#include "document/operations.h"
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

}  // namespace
