#include "commands/recovery.h"

#include <chrono>
#include <ctime>
#include <future>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <system_error>

#include "commands/file_commands.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "document/document.h"
#include "document/message.h"
#include "document/origin_chunk.h"
#include "document/paint_chunk.h"
#include "document/popup_state.h"
#include "document/preferences.h"
#include "document/recovery_files.h"
#include "document/session.h"
#include "document/state_document.h"
#include "kit/driver.h"
#include "kit/message_box.h"
#include "sprite/file_progress.h"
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

}  // namespace

// A recovery write going on on a thread of its own: the document as it
// was when the write began, which editing meanwhile leaves as it is.
struct RecoveryWrite {
  RecoveryWrite(const DocumentState& state, int selected) : written(state), selected(selected) {}
  StateDocument written;
  const int selected;  // the object selected, the one any paint is on
  const std::string origin = documentpath;
  const uint64_t version = session.history.version();
  // A restored document's earlier files, which go once it is written
  // under this editor's name.
  std::optional<LeftRecovery> restored;
  std::future<std::string> failure;
};

namespace {

// On the write's own thread.
std::string writejob(RecoveryWrite& job) {
  try {
    SpriteDocument& document = job.written.document;
    if (job.written.state.paint) addpaintchunk(document.keptchunks, job.selected, *job.written.state.paint);
    addoriginchunk(document.keptchunks, job.origin);
    return recovery.files.write(document);
  } catch (const std::bad_alloc&) {
    return "there is not enough memory";
  }
}

// While the folder stays unusable (or memory short), the write is tried
// again quietly at every interval: the message comes once for each new
// reason, and never over one that is up, as the window goes on ticking
// under it.
void reportfailure(const std::string& failure) {
  if (failure == recovery.failure || recovery.reporting) return;
  recovery.failure = failure;
  recovery.reporting = true;
  showmessage("Recovery", "The animation cannot be kept for recovery:", failure, "Editing goes on.");
  recovery.reporting = false;
}

// Starts writing the document as it stands; a restored document's earlier
// files go once it is written.
void startwrite(std::optional<LeftRecovery> restored = std::nullopt) {
  recovery.writtenat = now();
  std::shared_ptr<RecoveryWrite> job;
  try {
    job = std::make_shared<RecoveryWrite>(session.history.current(), selected());
  } catch (const std::bad_alloc&) {
    if (restored) RecoveryFiles::release(*restored);
    reportfailure("there is not enough memory");
    return;
  }
  job->restored = std::move(restored);
  RecoveryWrite& started = *job;
  try {
    started.failure = std::async(std::launch::async, [&started] { return writejob(started); });
  } catch (const std::system_error&) {
    // No thread to be had: the write is done at once instead.
    std::promise<std::string> done;
    done.set_value(writejob(started));
    started.failure = done.get_future();
  }
  recovery.writing = std::move(job);
}

// Takes the answer of the write, which has returned: the document it wrote
// is kept for recovery, or the failure is reported.
void finishwrite() {
  const std::shared_ptr<RecoveryWrite> job = std::move(recovery.writing);
  const std::string failure = job->failure.get();
  if (job->restored) {
    if (failure.empty()) RecoveryFiles::discard(*job->restored);
    else RecoveryFiles::release(*job->restored);
  }
  if (!failure.empty()) {
    reportfailure(failure);
    return;
  }
  recovery.failure.clear();
  recovery.ondisk = true;
  recovery.writtenversion = job->version;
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
  std::string failure;
  const bool read = readwithprogress("Recovery", left.spf.c_str(), [&](FileProgress& progress) {
    failure = loadspritefile(left.spf.c_str(), recovered, nullptr, &progress);
  });
  // Cancelled, it is offered again next time.
  if (!read) {
    RecoveryFiles::release(left);
    return false;
  }
  if (!failure.empty()) {
    const std::string aside = RecoveryFiles::setaside(left);
    showmessage("Recovery", "The unsaved animation cannot be read:", failure, "It is kept as " + aside + ".");
    return false;
  }
  openrecovered(recovered, left.noteorigin);
  // Ours now: on disk under this editor's name before the old files go.
  if (recovery.writing) finishwrite();
  startwrite(std::move(left));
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
  if (recovery.writing) {
    if (recovery.writing->failure.wait_for(std::chrono::seconds(0)) == std::future_status::ready) finishwrite();
    return;
  }
  if (!session.history.modified()) {
    if (recovery.ondisk) recovery.files.removedocument();
    recovery.ondisk = false;
    return;
  }
  if (recovery.writtenversion == session.history.version() && recovery.ondisk) return;
  if (now() - recovery.writtenat < recovery.interval) return;
  startwrite();
}

void awaitautosave() {
  if (recovery.writing) recovery.writing->failure.wait();
}

void stoprecovery() {
  if (recovery.writing) {
    awaitautosave();
    if (recovery.writing->restored) RecoveryFiles::release(*recovery.writing->restored);
    recovery.writing.reset();
  }
  recovery.files.stop();
}
