/*
 * A modal window whose radio buttons hold the choice until it closes. The constructor sets them
 * from the preferences, HandleEvent turns OK into result 1, and opentweenwindow reads them back,
 * stores them and starts the tween.
 */
#include "commands/tween_window.h"

#include "commands/main_window.h"
#include "commands/tween_commands.h"
#include "document/popup_state.h"
#include "document/preferences.h"

namespace {

// The last choice, in allegro.cfg's [cutout] section.
const char kObjectsKey[] = "tween_every_object";  // 0 the selected object, 1 every object
const char kEasingKey[] = "tween_easing";         // an Easing

}  // namespace

TweenWindow::TweenWindow() {
  SetTitle("Tween...");
  ClearFlag(MAS::W_RESIZABLE);
  objectsbox.Setup(5, 5, 125, 100, 0, 0, "Objects");
  // The last argument sets the radio group: 1 for the objects, 2 for the easings, so that a choice
  // in one leaves the other alone.
  selectedradio.Setup(12, 25, 113, 15, 0, 0, "Selected object", 1);
  everyradio.Setup(12, 45, 113, 15, 0, 0, "Every object", 1);
  easingbox.Setup(140, 5, 115, 100, 0, 0, "Easing");
  // The order must follow Easing, since a button's index is cast to that type and a stored easing
  // is used as an index.
  const char* easings[] = {"Linear", "Ease in", "Ease out", "Ease in-out"};
  for (int i = 0; i < 4; ++i) easingradios[i].Setup(147, 25 + 20 * i, 103, 15, 0, 0, easings[i], 2);
  okbutton.Setup(40, 115, 80, 22, 0, 0, "OK");
  cancelbutton.Setup(140, 115, 80, 22, 0, 0, "Cancel");
  Add(objectsbox);
  Add(easingbox);
  Add(selectedradio);
  Add(everyradio);
  for (MAS::RadioButton& r : easingradios) Add(r);
  Add(okbutton);
  Add(cancelbutton);
  SetDefault(&okbutton);
  SetClientSize(260, 145);

  if (preference(kObjectsKey, 0, 0, 1)) everyradio.Select();
  else selectedradio.Select();
  easingradios[preference(kEasingKey, EASE_LINEAR, EASE_LINEAR, EASE_IN_OUT)].Select();
}

Easing TweenWindow::easing() const {
  for (int i = 0; i < 4; ++i)
    if (easingradios[i].Selected()) return static_cast<Easing>(i);
  return EASE_LINEAR;
}

void TweenWindow::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Window::HandleEvent(widget, msg, value, extra);
  if (msg != MAS::EV_ACTIVATE) return;
  // The result is set before the window closes; Cancel closes without setting it.
  if (&widget == &okbutton) SetResult(1);
  if (&widget == &okbutton || &widget == &cancelbutton) Close();
}

void opentweenwindow() {
  TweenWindow window;
  // Stays set exactly as long as the popup runs, and is cleared before the tween can show a
  // message.
  popupped = true;
  const bool confirmed = window.Popup(dlg, MAS::KEEP, MAS::KEEP) == 1;
  popupped = false;
  if (!confirmed) return;
  // Stored before tweening, so the choice is kept even if the tween is then refused.
  setpreference(kObjectsKey, window.everyobject() ? 1 : 0);
  setpreference(kEasingKey, window.easing());
  tweenobjects(window.everyobject(), window.easing());
}
