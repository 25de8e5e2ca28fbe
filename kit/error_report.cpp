/*
 * Turns a caught exception into a message box, through a replaceable function pointer: ShowError
 * calls whatever shower holds, which starts as ShowErrorBox.
 */
#include "kit/error_report.h"

#include <new>

#include "kit/message_box.h"

namespace MAS {

namespace {

void (*shower)(const std::exception&) = ShowErrorBox;

}  // namespace

void ShowErrorBox(const std::exception& error) {
  const bool memory = dynamic_cast<const std::bad_alloc*>(&error) != nullptr;
  MessageBox box("Error", memory ? "There is not enough memory to finish that." : "That could not be finished:",
                 memory ? "" : error.what(), "", "OK");
  box.Popup(nullptr, KEEP, KEEP);
}

// Null restores ShowErrorBox, so shower can be called without a check.
void SetErrorShower(void (*show)(const std::exception& error)) { shower = show ? show : ShowErrorBox; }

void ShowError(const std::exception& error) { shower(error); }

}  // namespace MAS
