#include "commands/recovery.h"

#include <ctime>
#include <string>

#include "commands/file_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/message.h"
#include "document/paint_chunk.h"
#include "document/popup_state.h"
#include "document/preferences.h"
#include "document/recovery_files.h"
#include "document/session.h"
#include "kit/driver.h"
#include "kit/message_box.h"
#include "sprite/sprite_file.h"

namespace {

// This file's part of the session.
Session::Recovery& recovery = session.recovery;

long long now() { return MAS::CurrentDriver().Milliseconds(); }

std::string when(std::time_t t) {
  char text[64];
  std::strftime(text, sizeof text, "%d %b %Y %H:%M", std::localtime(&t));
  return text;
}

bool writenow() {
  SpriteDocument document = opendocument();
  addpaintchunk(document.keptchunks, selected());
  const std::string failure = recovery.files.write(document, documentpath);
  recovery.writtenat = now();
  if (!failure.empty()) {
    // While the folder stays unusable, the write is tried again quietly at
    // every interval: the message comes once for each new reason, and never
    // over one that is up, as the window goes on ticking under it.
    if (failure != recovery.failure && !recovery.reporting) {
      recovery.failure = failure;
      recovery.reporting = true;
      showmessage("Recovery", "The animation cannot be kept for recovery:", failure, "Editing goes on.");
      recovery.reporting = false;
    }
    return false;
  }
  recovery.failure.clear();
  recovery.ondisk = true;
  recovery.writtenversion = session.history.version();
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
  recovery.startfailure = recovery.files.start();
  if (recovery.startfailure.empty()) recovery.files.clearleftovers();
  recovery.interval = 1000LL * preference("autosave_seconds", 60, 1, 24 * 60 * 60);
  recovery.failure.clear();
  recovery.reporting = false;
  recovery.ondisk = false;
  recovery.writtenat = now();
}

bool offerrecovery() {
  if (!recovery.startfailure.empty()) {
    showmessage("Recovery", "Unsaved work cannot be kept for recovery:", recovery.startfailure, "Editing goes on.");
    recovery.startfailure.clear();
  }
  bool restored = false;
  for (LeftRecovery& left : recovery.files.findleft()) {
    if (restored) RecoveryFiles::release(left);
    else restored = offer(left);
  }
  return restored;
}

void autosave() {
  if (!recovery.files.started()) return;
  if (!session.history.modified()) {
    if (recovery.ondisk) recovery.files.removedocument();
    recovery.ondisk = false;
    return;
  }
  if (recovery.writtenversion == session.history.version() && recovery.ondisk) return;
  if (now() - recovery.writtenat < recovery.interval) return;
  writenow();
}

void stoprecovery() { recovery.files.stop(); }
