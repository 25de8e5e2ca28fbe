#include "kit/clear_screen.h"

#include "kit/dialog.h"
#include "kit/skin.h"

namespace MAS {

void ClearScreen::MsgStart() {
  Widget::MsgStart();
  const Dialog* dialog = GetParent();
  if (!dialog) return;
  // The client area leaves the frame: ClientLeft on either side and at the
  // bottom, ClientTop at the top.
  Shape(0, 0, dialog->w() - 2 * dialog->ClientLeft(), dialog->h() - dialog->ClientTop() - dialog->ClientLeft());
}

void ClearScreen::Draw(Bitmap& canvas) { canvas.Clear(skin().back); }

}  // namespace MAS
