/*
 * Raises popupped before Popup and lowers it once Popup returns; the strings must outlive the
 * call.
 */
#include "document/message.h"

#include "document/popup_state.h"
#include "kit/message_box.h"

void showmessage(const char* title, const std::string& line1, const std::string& line2, const std::string& line3) {
  popupped = true;
  MAS::MessageBox box(title, line1.c_str(), line2.c_str(), line3.c_str(), "OK");
  box.Popup(nullptr, MAS::KEEP, MAS::KEEP);
  popupped = false;
}
