#include "commands/tween_commands.h"

#include <string>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/history.h"
#include "document/message.h"

void tweenobjects(bool everyobject, Easing easing) {
  const int start = exrange.start, finish = exrange.finish;
  if (selected() < 0) {
    showmessage("Nothing to tween", "No object is selected.");
    return;
  }
  const std::string frames = std::to_string(start) + "-" + std::to_string(finish);
  if (start > finish) {
    showmessage("Nothing to tween",
                "The start (" + std::to_string(start) + ") comes after the finish (" + std::to_string(finish) + ").",
                "SET START and SET FINISH choose the two key frames.");
    return;
  }
  if (finish <= start + 1) {
    showmessage("Nothing to tween", "No frame lies between the start and the finish (" + frames + ").",
                "SET START and SET FINISH choose the two key frames.");
    return;
  }
  Change change("tween " + (everyobject ? std::string("every object") : selectedname()) + " " + frames);
  if (everyobject) {
    for (int i = 0; i < tiles; ++i) tween(*tile[i], start, finish, easing);
  } else {
    tween(*tile[selected()], start, finish, easing);
  }
  fillobjvalues();
  dlg->objvalues.Redraw();
  dlg->canvas.Redraw();
}
