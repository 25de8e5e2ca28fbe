#include "commands/view_commands.h"

#include <string>

#include "canvas/paint.h"
#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/paint_commands.h"
#include "document/history.h"
#include "document/message.h"
#include "kit/install.h"
#include "sprite/zoomed_frame.h"

void setpaintmode(bool on) {
  // The Select tool's piece and area belong to single-bitmap mode.
  if (!on && paintmode) toolchanged();
  if (on) {
    dlg->viewmenu.Uncheck(1);
    dlg->viewmenu.Check(0);
  } else {
    dlg->viewmenu.Uncheck(0);
    dlg->viewmenu.Check(1);
  }
  paintmode = on;
  offx = 0;
  offy = 0;
  auto show = [](MAS::Widget& w, bool visible) {
    if (visible) w.Unhide(); else w.Hide();
  };
  show(dlg->colorbutton, on);
  show(dlg->anglescroller, !on);
  show(dlg->stretchscroller, !on);
  show(dlg->visiblebox, !on);
  show(dlg->flipbox, !on);
  for (int i : {0, 1, 2, 3, 8, 9}) show(dlg->labels[i], !on);
  for (MAS::Widget* radio : {&dlg->penradio, &dlg->ellipseradio, &dlg->rectradio, &dlg->lineradio,
                             &dlg->fillradio, &dlg->selectradio})
    show(*radio, on);
  if (on) dlg->exrangebutton.Disable(); else dlg->exrangebutton.Enable();
  // Playback shows frames, which a single picture has not.
  dlg->viewmenu.EnableItem(VIEW_PLAY, !on);
  show(dlg->mergebutton, on);
  show(dlg->clearbutton, on);
  show(dlg->labels[17], on);
  show(dlg->colbox, on);
  if (on) {
    // A layer left from another picture's size gives way to a fresh one,
    // with what was painted on it.
    Change change("edit single bitmap");
    fitpaintlayertoselection();
  }
  dlg->canvas.Redraw();
}

void setzoom(int factor) {
  zoom = factor;
  const int position = factor == 1 ? 0 : factor == 2 ? 1 : factor == 4 ? 2 : 3;
  dlg->zoommenu.Check(position);
  for (int i = 0; i < 4; ++i)
    if (i != position) dlg->zoommenu.Uncheck(i);
  dlg->canvas.Redraw();
}

int steppedzoom(int factor, int steps) {
  for (; steps > 0 && factor < 8; --steps) factor *= 2;
  for (; steps < 0 && factor > 1; ++steps) factor /= 2;
  return factor;
}

void stepzoom(int steps) {
  const int factor = steppedzoom(zoom, steps);
  if (factor == zoom) return;
  const table& canvas = dlg->canvas;
  if (canvas.pointerinside()) {
    // A pan the right button is still dragging adds to the committed one.
    const MAS::Point p = canvas.pointer();
    offx = panshowing(framepixelat(p.x, table::kWidth, zoom, offx + toffx), p.x, table::kWidth, factor) - toffx;
    offy = panshowing(framepixelat(p.y, table::kHeight, zoom, offy + toffy), p.y, table::kHeight, factor) - toffy;
  }
  setzoom(factor);
}

void setwindowscale(int factor) {
  // Past what "auto" would choose the window runs off the screen: a choice
  // kept for the next start too, so it is refused rather than tried.
  if (factor > MAS::LargestWindowScale())
    showmessage("Window size", "A window " + std::to_string(factor) + " times as large does not fit the screen.",
                "The window stays as it is.");
  else if (MAS::SetWindowScale(factor))
    showmessage("Window size", "The window cannot be shown " + std::to_string(factor) + " times as large.");
  const int shown = MAS::WindowScale();
  for (int i = 0; i < dlg->windowsizemenu.Size(); ++i) {
    if (i == shown - 1) dlg->windowsizemenu.Check(i);
    else dlg->windowsizemenu.Uncheck(i);
  }
}
