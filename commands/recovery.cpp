#include "commands/recovery.h"

#include <ctime>
#include <string>

#include "commands/file_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/history.h"
#include "document/message.h"
#include "document/popup_state.h"
#include "document/preferences.h"
#include "document/recovery_files.h"
#include "kit/driver.h"
#include "kit/message_box.h"
#include "sprite/sprite_file.h"

namespace {

RecoveryFiles files;
std::string startfailure;   // why recovery could not start, until reported
bool writefailed = false;   // a failed write was reported: once is enough
bool ondisk = false;        // the recovery file holds a document
uint64_t writtenversion = 0;
long long writtenat = 0;    // the driver's milliseconds at the last write
long long interval = 0;     // milliseconds between writes

long long now() { return MAS::CurrentDriver().Milliseconds(); }

std::string when(std::time_t t) {
  char text[64];
  std::strftime(text, sizeof text, "%d %b %Y %H:%M", std::localtime(&t));
  return text;
}

bool writenow() {
  const std::string failure = files.write(opendocument(), documentpath);
  writtenat = now();
  if (!failure.empty()) {
    if (!writefailed)
      showmessage("Recovery", "The animation cannot be kept for recovery:", failure, "Editing goes on.");
    writefailed = true;
    return false;
  }
  ondisk = true;
  writtenversion = history.version();
  return true;
}

// Asks about one left document; true once it is the open document.
bool offer(LeftRecovery& left) {
  const std::string question = "Restore the unsaved animation from " + when(left.written) + "?";
  popupped = true;
  MAS::MessageBox box("Recovery", question.c_str(), "", "", "Restore", "Discard");
  const int answer = box.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = false;
  if (answer != 1) {
    // Closed without an answer, the document is offered again next time.
    if (answer == 2) RecoveryFiles::discard(left);
    else RecoveryFiles::release(left);
    return false;
  }
  SpriteDocument recovered;
  const std::string failure = loadspritefile(left.spf.c_str(), recovered);
  if (!failure.empty()) {
    const std::string aside = RecoveryFiles::setaside(left);
    showmessage("Recovery", "The unsaved animation cannot be read:", failure, "It is kept as " + aside + ".");
    return false;
  }
  openrecovered(recovered, left.origin);
  // Ours now: on disk under this editor's name before the old files go.
  if (writenow()) RecoveryFiles::discard(left);
  else RecoveryFiles::release(left);
  return true;
}

}  // namespace

void startrecovery() {
  startfailure = files.start();
  interval = 1000LL * preference("autosave_seconds", 60, 1, 24 * 60 * 60);
  writefailed = false;
  ondisk = false;
  writtenat = now();
}

bool offerrecovery() {
  if (!startfailure.empty()) {
    showmessage("Recovery", "Unsaved work cannot be kept for recovery:", startfailure, "Editing goes on.");
    startfailure.clear();
  }
  bool restored = false;
  for (LeftRecovery& left : files.findleft()) {
    if (restored) RecoveryFiles::release(left);
    else restored = offer(left);
  }
  return restored;
}

void autosave() {
  if (!files.started()) return;
  if (!history.modified()) {
    if (ondisk) files.removedocument();
    ondisk = false;
    return;
  }
  if (writtenversion == history.version() && ondisk) return;
  if (now() - writtenat < interval) return;
  writenow();
}

void stoprecovery() { files.stop(); }
