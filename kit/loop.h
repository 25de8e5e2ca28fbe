// The one modal loop of the kit: the stack of running dialogs, the logic
// tick and the composed screen. Internal to the kit.
#pragma once

#include <vector>

struct BITMAP;

namespace MAS {

class Dialog;

class Loop {
 public:
  // Runs `dialog` on top of the stack until it closes; false when it was
  // destroyed instead, and must not be touched any more.
  static bool Run(Dialog& dialog);
  // A running dialog is being destroyed: its loop ends without touching it.
  static void Abandon(const Dialog& dialog);
  static const std::vector<Dialog*>& Stack();
  // The pointer on the screen as of the last tick.
  static int PointerX();
  static int PointerY();
  static void SetCursor(int cursor);
  // Repaint whatever lies in this screen rectangle at the next draw.
  static void Invalidate(int x, int y, int w, int h);
  // The composed screen; null before installation.
  static BITMAP* Screen();
  static void CreateScreen(int w, int h);
  static void DestroyScreen();
};

}  // namespace MAS
