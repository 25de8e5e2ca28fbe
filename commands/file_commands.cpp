#include "commands/file_commands.h"

#include <allegro.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "canvas/view.h"
#include "commands/main_window.h"
#include "commands/operations.h"
#include "commands/paint_commands.h"
#include "commands/value_commands.h"
#include "commands/view_commands.h"
#include "document/document.h"
#include "document/message.h"
#include "document/origin_chunk.h"
#include "document/paint_chunk.h"
#include "document/popup_state.h"
#include "document/preferences.h"
#include "document/session.h"
#include "document/state_document.h"
#include "kit/file_select.h"
#include "kit/message_box.h"
#include "kit/progress_window.h"
#include "sprite/file_progress.h"
#include "sprite/frame_strip.h"
#include "sprite/sprite_file.h"

namespace {

constexpr const char* kOldFileKept = "Any earlier file of that name is unchanged.";
constexpr const char* kSpriteFilters = "Sprite Files (*.spf)|All files (*.*)";

// The chosen path, or "" when the chooser was cancelled. The chooser starts
// at `offered` when it names a file.
std::string choosefile(const char* title, const char* filters, const std::string& offered = "") {
  popupped = true;
  MAS::FileSelect chooser(title, offered.empty() ? nullptr : offered.c_str(), filters, FA_ARCH);
  const char* chosen = chooser.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = false;
  return chosen ? chosen : "";
}

// Puts a document that was read in place of the open one. The export
// range's frames, the current frame and the frame list's selection stay.
void replaceopendocument(SpriteDocument& loaded) {
  clearall();
  exrange.x1 = loaded.x1;
  exrange.y1 = loaded.y1;
  exrange.x2 = loaded.x2;
  exrange.y2 = loaded.y2;
  for (int f = 0; f < kFrames; ++f) framenames[f] = loaded.framenames[f];
  showframelist();
  // newobj keeps the list and the table in step; the object it makes then
  // gives way to the one read, which the value hands over.
  for (size_t i = 0; i < loaded.owned.size(); ++i) {
    newobj(loaded.names[i].c_str());
    const int at = selected();
    delete tile[at];
    tile[at] = loaded.owned[i].release();
  }
  loaded.tiles.clear();
  extension = {std::move(loaded.joints), std::move(loaded.clips), std::move(loaded.keptchunks)};
  if (tiles > 0) {
    enableobjcontrols(true);
    fillobjvalues();
    showobjectname();
    dlg->objvalues.Redraw();
    dlg->canvas.Redraw();
  }
  updatecountcontrols();
  setspinner();
}

// A file's bytes done of its total as a bar's parts: a bar counts in ints.
MAS::ProgressState fileprogress(const FileProgress& progress, std::string text) {
  constexpr int kParts = 1000;
  const uint64_t total = progress.total;
  const int done = total ? static_cast<int>(std::min<uint64_t>(progress.done, total) * kParts / total) : 0;
  return MAS::ProgressState{done, kParts, std::move(text)};
}

// Writes the document as it stands on a thread of its own, behind the
// progress window when it takes more than a moment. Cancel stops it with
// any earlier file of that name as it was, and needs no word.
bool savedocument(const std::string& path) {
  const StateDocument written(session.history.current());
  const std::string name = get_filename(path.c_str());
  FileProgress progress;
  std::string failure;
  popupped = true;
  MAS::RunWithProgress(
      "Save",
      [&] {
        try {
          failure = savespritefile(path.c_str(), written.document, &progress);
        } catch (const std::bad_alloc&) {
          failure = "there is not enough memory";
        }
      },
      [&] { return fileprogress(progress, "Writing " + name); }, [&] { progress.cancelled = true; });
  popupped = false;
  if (!failure.empty()) {
    if (!progress.cancelled)
      showmessage("Save", "Could not save " + name + ":", failure, kOldFileKept);
    return false;
  }
  documentpath = path;
  session.history.marksaved(written.state);
  return true;
}

// What the export's job leaves for the progress window while it runs, and
// for the messages once it has returned.
struct StripJob {
  StripProgress progress;
  std::atomic<bool> writing{false};  // the strip is whole and being written
  StripComposition composed{false};
  std::string written;  // writestrip's answer
  // The strip has taken the file's name: the export is done, whatever came
  // after, a cancel too.
  bool replaced = false;
};

// The most memory an export may take: allegro.cfg's export_megabytes, a
// quarter of the machine's memory where it says nothing. Large rotation
// squares then leave fewer threads instead of waking the out-of-memory
// killer, which would end the editor before any allocation failed.
std::size_t exportbudget() {
  const int fallback = static_cast<int>(std::min<std::size_t>(defaultexportbudget() >> 20, INT_MAX));
  return static_cast<std::size_t>(preference("export_megabytes", fallback, 1, INT_MAX)) << 20;
}

// Composes the strip and writes it, on the export's own thread. A cancel
// before the strip takes the file's name writes nothing. An exception, here
// or in a worker of the composition, is the composition's failure.
void composeandwrite(StripJob& job, const std::string& path, const std::vector<const Tile*>& objects,
                     const ExportRange& range, int background, std::size_t budget) {
  try {
    MAS::Bitmap strip;
    job.composed = composestrip(strip, objects.data(), static_cast<int>(objects.size()), range, kOneRow, background,
                                &job.progress, 0, budget);
    if (!job.composed || job.progress.cancelled) return;
    job.writing = true;
    job.written = writestrip(path.c_str(), strip, &job.progress.cancelled);
    job.replaced = job.written.empty();
  } catch (const std::bad_alloc&) {
    job.composed.failure = "there is not enough memory";
  } catch (const std::exception& e) {
    job.composed.failure = e.what();
  }
}

// Asks whether to load a file whose joints and clips cannot be read
// without them.
bool loadwithoutjoints(const char* path, const std::string& failure) {
  const std::string what = std::string("Could not load ") + get_filename(path) + ":";
  popupped = true;
  MAS::MessageBox box("Load", what.c_str(), failure.c_str(), "Load it without its joints and clips?", "Load",
                      "Cancel", nullptr);
  const int answer = box.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = false;
  return answer == 1;
}

}  // namespace

bool Save() {
  const std::string path = choosefile("Save File", kSpriteFilters, documentpath);
  return !path.empty() && savedocument(path);
}

bool savetocurrentfile() { return documentpath.empty() ? Save() : savedocument(documentpath); }

void Load() {
  if (!savechangesfirst()) return;
  const std::string path = choosefile("Load File", kSpriteFilters);
  if (!path.empty()) openspritefile(path.c_str());
}

void newdocument() {
  if (!savechangesfirst()) return;
  Replacement replacement;
  clearall();
  documentpath.clear();
}

bool savechangesfirst() {
  applytyping();
  if (!session.history.modified()) return true;
  const std::string name = documentpath.empty() ? "untitled" : get_filename(documentpath.c_str());
  // No file holds the paint layer: saving alone would lose it.
  const bool painting = session.history.unmergedpaint();
  const std::string question = "Save changes to " + name + "?";
  const std::string paintquestion = "Merge it and save changes to " + name + "?";
  popupped = true;
  MAS::MessageBox box("Save changes", painting ? "The painting is not merged." : question.c_str(),
                      painting ? paintquestion.c_str() : "", "", painting ? "Merge and save" : "Save", "Discard",
                      "Cancel");
  const int answer = box.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = false;
  if (answer == 2) return true;
  if (answer != 1) return false;
  if (painting) {
    mergepaint();
    if (session.history.unmergedpaint()) {
      showmessage("Save changes", "The painting cannot be merged:",
                  "it was made on a picture of another size than the selected one.", "Nothing was saved.");
      return false;
    }
  }
  return savetocurrentfile();
}

bool readwithprogress(const std::string& title, const char* path, const std::function<void(FileProgress&)>& read) {
  FileProgress progress;
  const std::string name = get_filename(path);
  popupped = true;
  MAS::RunWithProgress(
      title, [&] { read(progress); },
      [&] {
        const int object = progress.object, objects = progress.objects;
        if (object < 0) return fileprogress(progress, "Reading " + name);
        return fileprogress(progress, "Reading " + progress.objectname() + " (" + std::to_string(object + 1) +
                                          " of " + std::to_string(objects) + ")");
      },
      [&] { progress.cancelled = true; });
  popupped = false;
  return !progress.cancelled;
}

void openspritefile(const char* path) {
  SpriteDocument loaded;
  ExtensionReading reading;
  std::string failure, failurewithoutjoints;
  const bool read = readwithprogress("Load", path, [&](FileProgress& progress) {
    failure = loadspritefile(path, loaded, &reading, &progress);
    if (failure.empty() || progress.cancelled) return;
    // Damage to the joints and clips alone leaves the pictures and poses
    // readable: the user may take them without.
    try {
      loaded = SpriteDocument();
      reading.withoutjoints = true;
      failurewithoutjoints = loadspritefile(path, loaded, &reading, &progress);
    } catch (const std::bad_alloc&) {
      failurewithoutjoints = failure;
    }
  });
  // The user's own cancel keeps the open document, and needs no word.
  if (!read) return;
  const std::string name = get_filename(path);
  if (!failure.empty()) {
    if (!failurewithoutjoints.empty()) {
      showmessage("Load", "Could not load " + name + ":", failure);
      return;
    }
    if (!loadwithoutjoints(path, failure)) return;
  }
  Replacement replacement;
  replaceopendocument(loaded);
  documentpath = path;
  if (!reading.note.empty()) showmessage("Load", name, reading.note);
}

void openrecovered(SpriteDocument& recovered, const std::string& noteorigin) {
  const std::optional<UnmergedPaint> paint = takepaintchunk(recovered.keptchunks);
  const std::optional<std::string> origin = takeoriginchunk(recovered.keptchunks);
  {
    Replacement replacement;
    replaceopendocument(recovered);
    documentpath = origin ? *origin : noteorigin;
    // Paint that was not merged comes back over its picture, in
    // single-bitmap mode where it shows.
    if (paint && paint->object < tiles && tile[paint->object]->hasbitmap &&
        tile[paint->object]->w() == paint->w && tile[paint->object]->h() == paint->h) {
      showview({paint->object, frame});
      setpaintmode(true);
      putpaint(*paint);
    }
  }
  session.history.forgetsaved();
}

void exportstrip() {
  const std::string problem = stripproblem(exrange, kOneRow);
  if (!problem.empty()) {
    showmessage("Export", problem);
    return;
  }
  const std::string path = choosefile(
      "Export File", "Bitmaps (*.bmp)|PNG files (*.png)|TGA files (*.tga)|PCX files (*.pcx)|All files (*.*)");
  if (path.empty()) return;
  const std::string name = get_filename(path.c_str());
  const std::string couldnot = "Could not write " + name + ":";
  // Taken here, where the window's controls are read: the job touches
  // nothing but these and the objects, which stay as they are while the
  // progress window is up.
  const std::vector<const Tile*> objects(tile, tile + tiles);
  const ExportRange range = exrange;
  const int background = getbgcolor();
  const int frames = striplayout(range, kOneRow).frames;
  const std::size_t budget = exportbudget();
  StripJob job;
  popupped = true;
  MAS::RunWithProgress(
      "Export", [&] { composeandwrite(job, path, objects, range, background, budget); },
      [&] {
        if (job.writing) return MAS::ProgressState{frames, frames, "Writing " + name};
        const int done = job.progress.framesdone;
        return MAS::ProgressState{done, frames, "Frame " + std::to_string(std::min(done + 1, frames)) + " of " +
                                                    std::to_string(frames)};
      },
      [&] { job.progress.cancelled = true; });
  popupped = false;
  // A cancel that came too late to stop the export must not let the user
  // think the earlier file is still there.
  if (job.replaced) {
    if (job.progress.cancelled)
      showmessage("Export", "The strip is written to " + name + ":", "it was whole before the export could stop.");
    return;
  }
  // The user's own cancel needs no word.
  if (job.progress.cancelled) return;
  const StripComposition& composed = job.composed;
  if (!composed.failure.empty()) {
    showmessage("Export", couldnot, composed.failure, kOldFileKept);
  } else if (!composed && composed.object < 0) {
    showmessage("Export", "There is not enough memory for the strip.");
  } else if (!composed) {
    const std::string object = objectnames[composed.object];
    showmessage("Export", couldnot,
                "\"" + object + "\" cannot be drawn in frame " + std::to_string(composed.frame) +
                    ": there is not enough memory to turn it.",
                kOldFileKept);
  } else if (!job.written.empty()) {
    showmessage("Export", couldnot, job.written, kOldFileKept);
  }
}
