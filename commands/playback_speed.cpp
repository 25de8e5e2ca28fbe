/*
 * Asks for the playback speed in a window that opens with the stored value and stores a new one
 * when OK is activated. chooseplaybackspeed raises popupped and MsgClose lowers it. The window is
 * a local variable, so Popup has to last until it has closed.
 */
#include "commands/playback_speed.h"

#include "commands/main_window.h"
#include "commands/playback.h"
#include "document/popup_state.h"

SpeedWindow::SpeedWindow() {
  SetTitle("Playback speed");
  fpslabel.Setup(10, 18, 120, 20, 0, 0, "Frames per second:");
  fpsbox.Setup(135, 14, 60, 20, 0, 0, kLowestFps, kHighestFps, playbackfps(), 1);
  // The buttons side by side under the row, as wide as it.
  okbutton.Setup(10, 50, 90, 20, 0, D_EXIT, "OK");
  cancelbutton.Setup(110, 50, 90, 20, 0, D_EXIT, "Cancel");
  Add(fpslabel);
  Add(fpsbox);
  Add(okbutton);
  Add(cancelbutton);
  SetDefault(&okbutton);
  ClearFlag(MAS::W_RESIZABLE);
  SetClientSize(210, 80);
}

bool SpeedWindow::MsgClose() {
  MAS::Window::MsgClose();
  popupped = false;
  return true;
}

void SpeedWindow::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Window::HandleEvent(widget, msg, value, extra);
  // Cancel needs no branch, as nothing is stored without OK. A playback under way keeps its speed,
  // because startplayback took a copy.
  if (msg == MAS::EV_ACTIVATE && &widget == &okbutton) setplaybackfps(static_cast<int>(fpsbox.GetPosition()));
}

void chooseplaybackspeed() {
  popupped = true;
  SpeedWindow window;
  window.Popup(dlg, MAS::KEEP, MAS::KEEP);
}
