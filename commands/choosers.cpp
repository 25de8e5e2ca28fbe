/*
 * Builds the picture chooser and the delete confirmation, and gives the chosen path to the
 * selected object. browse raises popupped before its window opens, and both windows lower it in
 * MsgClose.
 */
#include "commands/choosers.h"

#include <cstring>

#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/value_commands.h"
#include "document/document.h"
#include "document/message.h"
#include "document/popup_state.h"
#include "kit/font.h"
#include "kit/skin.h"

FileSelect0r::FileSelect0r() : MAS::FileSelect("Select file", nullptr, "All files (*.*)", 255) {
  SetFilter("All bitmaps (*.bmp;*.pcx;*.tga)|BMP files (*.bmp)|PCX files (*.pcx)|TGA files (*.tga)|All files (*.*)");
  SetTitle("Open Image");
}

bool FileSelect0r::MsgClose() {
  MAS::FileSelect::MsgClose();
  popupped = false;
  return true;
}

MyMessageBox::MyMessageBox(const std::string& name)
    : MAS::MessageBox("Message", "This is a message.", nullptr, nullptr, "OK", nullptr, nullptr) {
  button1.SetText("Yes");
  button2.SetText("No");
  const MAS::Font& font = skin().font;
  // The room left for the name once the fixed words are measured in the skin's font; the two
  // spaces are those on either side of the name.
  const int room = LineRoom() - font.TextWidth("Delete  ?");
  line1.SetText(("Delete " + MAS::ElidedText(font, name, room) + " ?").c_str());
  SetTitle("Delete object...");
}

bool MyMessageBox::MsgClose() {
  MAS::MessageBox::MsgClose();
  popupped = false;
  return true;
}

void browse() {
  popupped = true;
  FileSelect0r chooser;
  const char* chosen = chooser.Popup(dlg, MAS::KEEP, MAS::KEEP);
  // A null choice leaves the object's path as it was.
  if (!chosen) return;
  if (std::strlen(chosen) >= kPathSize) {
    // An object's path holds at most kPathSize - 1 bytes; cutting it would
    // name another file.
    showmessage("Open Image", "This path is too long to keep:", "choose a file with a shorter path.");
    return;
  }
  // The box and the object are set together, so the path shown is the path kept.
  dlg->pathbox.SetText(chosen);
  setpath(chosen);
}
