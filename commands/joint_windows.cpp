#include "commands/joint_windows.h"

#include <allegro.h>

#include <string>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/history.h"
#include "document/message.h"
#include "document/open_rig.h"
#include "document/popup_state.h"
#include "sprite/rigging.h"

namespace {

// A pivot may lie off the picture (a hand's pivot at the wrist beyond its
// edge), but within what a field could place.
constexpr double kPivotLimit = 32767;

// A window's buttons: OK gives 1, either closes it.
bool closedby(MAS::Dialog& window, MAS::Widget& widget, int msg, const MAS::Button& ok,
              const MAS::Button& cancel) {
  if (msg != MAS::EV_ACTIVATE) return false;
  if (&widget == &ok) window.SetResult(1);
  if (&widget != &ok && &widget != &cancel) return false;
  window.Close();
  return true;
}

// Runs a rigging action on the open document as one step named `name`;
// a refusal changes nothing and is shown.
void rigstep(const std::string& name, const std::function<std::string(SpriteDocument&)>& action) {
  std::string failure;
  {
    Change change(name);
    failure = rig(action);
    fillobjvalues();
    dlg->objvalues.Redraw();
    dlg->canvas.Redraw();
  }
  if (!failure.empty()) showmessage(name.c_str(), "Cannot do that:", failure, "Nothing has changed.");
}

int popup(MAS::Window& window) {
  popupped = true;
  const int result = window.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = false;
  return result;
}

}  // namespace

PivotWindow::PivotWindow() {
  SetTitle("Pivot...");
  ClearFlag(MAS::W_RESIZABLE);
  xlabel.Setup(5, 10, 20, 20, 0, 0, "X:");
  // Halves: a pixel's middle is a half, the middle of a picture of odd size too.
  xspin.Setup(30, 5, 90, 22, 0, 0, -kPivotLimit, kPivotLimit, 0, 0.5);
  ylabel.Setup(130, 10, 20, 20, 0, 0, "Y:");
  yspin.Setup(155, 5, 90, 22, 0, 0, -kPivotLimit, kPivotLimit, 0, 0.5);
  okbutton.Setup(40, 40, 80, 22, 0, 0, "OK");
  cancelbutton.Setup(140, 40, 80, 22, 0, 0, "Cancel");
  Add(xlabel);
  Add(xspin);
  Add(ylabel);
  Add(yspin);
  Add(okbutton);
  Add(cancelbutton);
  SetDefault(&okbutton);
  SetClientSize(255, 70);
}

void PivotWindow::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Window::HandleEvent(widget, msg, value, extra);
  closedby(*this, widget, msg, okbutton, cancelbutton);
}

bool PivotWindow::MsgShortcut(MAS::Key key) {
  if (key.scancode != KEY_ENTER && key.scancode != KEY_ENTER_PAD) return MAS::Window::MsgShortcut(key);
  // Leaving a spin box applies what was typed in it.
  SetFocus(&okbutton);
  HandleEvent(okbutton, MAS::EV_ACTIVATE, 0, 0);
  return true;
}

ParentWindow::ParentWindow() {
  SetTitle("Parent...");
  ClearFlag(MAS::W_RESIZABLE);
  parentlist.Setup(5, 5, 200, 150);
  okbutton.Setup(15, 165, 80, 22, 0, 0, "OK");
  cancelbutton.Setup(115, 165, 80, 22, 0, 0, "Cancel");
  Add(parentlist);
  Add(okbutton);
  Add(cancelbutton);
  SetDefault(&okbutton);
  SetClientSize(210, 195);
}

void ParentWindow::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Window::HandleEvent(widget, msg, value, extra);
  // A double click on an entry chooses it.
  if (&widget == &parentlist && msg == MAS::EV_ACTIVATE) HandleEvent(okbutton, MAS::EV_ACTIVATE, 0, 0);
  else closedby(*this, widget, msg, okbutton, cancelbutton);
}

void openpivotwindow() {
  const int s = selected();
  if (s < 0) return;
  PivotWindow window;
  readrig([&](const SpriteDocument& d) {
    const PicturePoint pivot = pivotof(d, s);
    window.xspin.SetPosition(pivot.x);
    window.yspin.SetPosition(pivot.y);
  });
  window.SetFocus(&window.xspin);
  if (popup(window) != 1) return;
  const PicturePoint pivot{window.xspin.GetPosition(), window.yspin.GetPosition()};
  rigstep("pivot of " + selectedname(), [&](SpriteDocument& d) {
    if (pivotof(d, s) == pivot) return std::string();
    return setpivot(d, s, pivot);
  });
}

void openparentwindow() {
  const int s = selected();
  if (s < 0) return;
  ParentWindow window;
  readrig([&](const SpriteDocument& d) {
    window.choices.push_back(kNoParent);
    window.parentlist.InsertItem(new MAS::ListItem("(none)"));
    for (int i = 0; i < tiles; ++i) {
      if (wouldloop(d, s, i)) continue;
      window.choices.push_back(i);
      window.parentlist.InsertItem(new MAS::ListItem(objectnames[i].c_str()));
    }
    for (std::size_t e = 0; e < window.choices.size(); ++e)
      if (window.choices[e] == parentof(d, s)) window.parentlist.SetSelection(static_cast<int>(e));
  });
  window.SetFocus(&window.parentlist);
  if (popup(window) != 1 || window.parentlist.Selection() < 0) return;
  const int parent = window.choices[window.parentlist.Selection()];
  rigstep("parent of " + selectedname(), [&](SpriteDocument& d) { return setparent(d, s, parent); });
}
