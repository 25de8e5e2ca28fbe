/*
 * Measures the parent's client area when started, keeping its rectangle if there is no parent, and
 * paints it plain.
 */
#include "kit/clear_screen.h"

#include "kit/dialog.h"
#include "kit/skin.h"

namespace MAS {

void ClearScreen::MsgStart() {
  Widget::MsgStart();
  const Dialog* dialog = GetParent();
  if (!dialog) return;
  Shape(0, 0, dialog->ClientWidth(), dialog->ClientHeight());
}

void ClearScreen::Draw(Bitmap& canvas) { canvas.Clear(skin().back); }

}  // namespace MAS
