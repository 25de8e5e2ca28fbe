/*
 * Keeps the showjoints flag, the menu's check mark and the stored preference in agreement.
 */
#include "commands/joint_view.h"

#include "canvas/joint_overlay.h"
#include "commands/main_window.h"
#include "document/preferences.h"

namespace {

const char kShowJointsKey[] = "show_joints";  // 0 or 1

}  // namespace

void showjointsatstart(MyDialog& d) {
  showjoints = preference(kShowJointsKey, 0, 0, 1) != 0;
  // The window's constructor calls this before dlg is set, hence d; the item must already be in
  // the menu.
  if (showjoints) d.viewmenu.Check(VIEW_SHOW_JOINTS);
}

void toggleshowjoints() {
  showjoints = !showjoints;
  if (showjoints) dlg->viewmenu.Check(VIEW_SHOW_JOINTS);
  else dlg->viewmenu.Uncheck(VIEW_SHOW_JOINTS);
  dlg->canvas.Redraw();
  setpreference(kShowJointsKey, showjoints ? 1 : 0);
}
