#include "commands/context_menus.h"

#include <vector>

#include "commands/clip_commands.h"
#include "commands/main_window.h"
#include "commands/tween_window.h"
#include "document/popup_state.h"

namespace {

struct Entry {
  const char* text;
  MAS::Button MyDialog::*button;  // the button whose click the entry is; null for a command of its own
  const char* key = nullptr;      // the key that does the same from anywhere (commands/keys.h), if any
  void (*command)() = nullptr;    // what an entry without a button does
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
                                           {"Move down", &MyDialog::downbutton}};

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
  if (entry.button) d.HandleEvent(d.*entry.button, MAS::EV_ACTIVATE, 0, 0);
  else entry.command();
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
