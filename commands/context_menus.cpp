#include "commands/context_menus.h"

#include <vector>

#include "commands/clip_commands.h"
#include "commands/joint_windows.h"
#include "commands/main_window.h"
#include "commands/tween_window.h"
#include "document/popup_state.h"

namespace {

struct Entry {
  const char* text;
  // The button whose click the entry is, or for an entry with a command of
  // its own, the one whose state it shares; null for none.
  MAS::Button MyDialog::*button;
  const char* key = nullptr;    // the key that does the same from anywhere (commands/keys.h), if any
  void (*command)() = nullptr;  // what the entry does, where it is not a button's click
};

const std::vector<Entry> framelistentries = {
    {"Rename frame", &MyDialog::renframebutton, "Shift+F2"}, {"Copy frame", &MyDialog::copyframebutton},
    {"Paste frame", &MyDialog::pasteframebutton},            {"Set start", &MyDialog::setstartbutton},
    {"Set finish", &MyDialog::setfinishbutton},              {"Tween...", nullptr, nullptr, opentweenwindow},
    {"New clip from start to finish", nullptr, nullptr, newclipfromrange}};

const std::vector<Entry> objlistentries = {{"New object", &MyDialog::newobjbutton},
                                           {"Rename object", &MyDialog::renobjbutton, "F2"},
                                           {"Delete object", &MyDialog::delobjbutton, "Delete"},
                                           {"Move up", &MyDialog::upbutton},
                                           {"Move down", &MyDialog::downbutton},
                                           // Enabled, as renaming, whenever an object is selected.
                                           {"Parent...", &MyDialog::renobjbutton, nullptr, openparentwindow},
                                           {"Pivot...", &MyDialog::renobjbutton, nullptr, openpivotwindow}};

// An entry's id is its position + 1: Popup() returns 0 for no pick.
void fill(MAS::Menu& menu, const std::vector<Entry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) menu.Add(entries[i].text, static_cast<int>(i) + 1, entries[i].key);
}

void open(MyDialog& d, MAS::Menu& menu, const std::vector<Entry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].button) menu.EnableItem(static_cast<int>(i), !(d.*entries[i].button).Disabled());
  const MAS::Point p = d.GetMousePos();
  // The canvas leaves dragging alone meanwhile, even where the menu covers it.
  popupped = true;
  const int picked = menu.Popup(d.ScreenX() + p.x, d.ScreenY() + p.y);
  popupped = false;
  if (picked == 0) return;
  const Entry& entry = entries[picked - 1];
  if (entry.command) entry.command();
  else d.HandleEvent(d.*entry.button, MAS::EV_ACTIVATE, 0, 0);
}

}  // namespace

void fillcontextmenus(MyDialog& d) {
  fill(d.framelistmenu, framelistentries);
  fill(d.objlistmenu, objlistentries);
}

void opencontextmenu(MyDialog& d, const MAS::Widget& list) {
  if (&list == &d.framelist) open(d, d.framelistmenu, framelistentries);
  else if (&list == &d.objlist) open(d, d.objlistmenu, objlistentries);
}
