#include "commands/export_sheet.h"

#include <atomic>
#include <exception>
#include <functional>
#include <new>
#include <vector>

#include "canvas/view.h"
#include "commands/operations.h"
#include "commands/playback.h"
#include "document/document.h"
#include "document/message.h"
#include "document/popup_state.h"
#include "document/preferences.h"
#include "kit/progress_window.h"
#include "sprite/dragonbones_export.h"
#include "sprite/godot_export.h"
#include "sprite/mask_color.h"
#include "sprite/packed_export.h"
#include "sprite/path_names.h"

namespace {

// The choices in allegro.cfg's [cutout] section.
const char kFramesKey[] = "sheet_frames";  // a SheetFrames
const char kFormatKey[] = "sheet_format";  // a SheetFormat
const char kTrimKey[] = "sheet_trim";
const char kPaddingKey[] = "sheet_padding";
const char kExtrudeKey[] = "sheet_extrude";
const char kMaxSizeKey[] = "sheet_max_size";
const char kPotKey[] = "sheet_pot";
const char kTransparentKey[] = "sheet_transparent";
const char kArrayKey[] = "sheet_data_array";

constexpr const char* kOldFileKept = "Any earlier file of that name is unchanged.";

// What the export's job leaves for the progress window while it runs, and
// for the messages once it has returned.
struct SheetJob {
  StripProgress progress;
  WriteFailure failure;
};

// The job: writes and keeps what failed. An exception, here or in a worker
// of the composition, is a failure of the file.
void run(SheetJob& job, const std::string& path, const std::function<WriteFailure()>& write) {
  try {
    job.failure = write();
  } catch (const std::bad_alloc&) {
    job.failure = {path, "there is not enough memory"};
  } catch (const std::exception& e) {
    job.failure = {path, e.what()};
  }
}

// The file's name without its extension, where the data and the
// DragonBones files take theirs.
std::string withoutextension(const std::string& path) {
  const std::string extension = extensionof(path);
  return extension.empty() ? path : path.substr(0, path.size() - extension.size() - 1);
}

}  // namespace

SheetChoices rememberedsheetchoices() {
  SheetChoices c;
  c.frames = static_cast<SheetFrames>(preference(kFramesKey, 0, 0, 2));
  c.format = static_cast<SheetFormat>(preference(kFormatKey, 0, 0, 3));
  c.trim = preference(kTrimKey, 0, 0, 1);
  c.padding = preference(kPaddingKey, 1, 0, kMaxPadding);
  c.extrude = preference(kExtrudeKey, 0, 0, kMaxExtrude);
  c.maxsize = preference(kMaxSizeKey, 4096, 1, kMaxPageSize);
  c.pot = preference(kPotKey, 0, 0, 1);
  c.transparent = preference(kTransparentKey, 0, 0, 1);
  c.array = preference(kArrayKey, 0, 0, 1);
  return c;
}

void remembersheetchoices(const SheetChoices& c) {
  setpreference(kFramesKey, static_cast<int>(c.frames));
  setpreference(kFormatKey, static_cast<int>(c.format));
  setpreference(kTrimKey, c.trim);
  setpreference(kPaddingKey, c.padding);
  setpreference(kExtrudeKey, c.extrude);
  setpreference(kMaxSizeKey, c.maxsize);
  setpreference(kPotKey, c.pot);
  setpreference(kTransparentKey, c.transparent);
  setpreference(kArrayKey, c.array);
}

const char* sheetextension(SheetFormat format) {
  switch (format) {
    case SheetFormat::PNG: return "png";
    case SheetFormat::GODOT4:
    case SheetFormat::GODOT3: return "tscn";
    case SheetFormat::DRAGONBONES: return "dbjson";
  }
  return "png";
}

void exportsheet(const SheetChoices& choices, const std::string& path) {
  // Taken here, where the window's controls are read: the job touches
  // nothing but these and the objects, which stay as they are while the
  // progress window is up.
  const SpriteDocument document = opendocument();
  std::vector<Clip> clips;
  if (choices.frames == SheetFrames::ALLCLIPS) clips = document.clips;
  const int named = clipnamed(document.clips, choices.clip);
  if (choices.frames == SheetFrames::CLIP && named >= 0) clips.push_back(document.clips[named]);
  if (choices.frames != SheetFrames::RANGE && clips.empty()) {
    showmessage("Export sheet", "There is no clip to export.", "View > \"Clips...\" makes them.");
    return;
  }
  // The range is named after the document, as spftool names it after its file.
  const std::string name = documentpath.empty() ? stemof(path) : stemof(documentpath);
  const ExportRange range = exrange;
  const double fps = playbackfps();

  std::function<WriteFailure()> write;
  int frames = 0;
  SheetJob job;
  if (choices.format == SheetFormat::PNG) {
    const std::vector<Clip> runs = clips.empty() ? std::vector<Clip>{{name, range.start, range.finish}} : clips;
    for (const Clip& run : runs) {
      ExportRange cut = range;
      cut.start = run.first;
      cut.finish = run.last;
      const std::string problem = stripproblem(cut, kOneRow);
      if (!problem.empty()) {
        showmessage("Export sheet", problem);
        return;
      }
      frames += run.last - run.first + 1;
    }
    PackedExport packed;
    packed.out = path;
    packed.datafile = withoutextension(path) + ".json";
    packed.sheet.trim = choices.trim;
    packed.sheet.padding = choices.padding;
    packed.sheet.extrude = choices.extrude;
    packed.sheet.limits.maxsize = choices.maxsize;
    packed.sheet.limits.powerOfTwo = choices.pot;
    packed.sheet.background = choices.transparent ? maskcolor() : getbgcolor();
    packed.transparent = choices.transparent;
    packed.array = choices.array;
    packed.tagged = !clips.empty();
    packed.fps = fps;
    packed.progress = &job.progress;
    write = [&document, range, runs, packed] { return exportpacked(document, range, runs, packed); };
  } else {
    const std::vector<Clip> played = playedclips(clips, document.clips, range.start, range.finish);
    if (choices.format == SheetFormat::DRAGONBONES)
      write = [&document, name, path, played, fps] { return exportdragonbones(document, name, path, played, fps); };
    else {
      const int version = choices.format == SheetFormat::GODOT3 ? 3 : 4;
      write = [&document, path, played, version, fps] { return exportgodot(document, path, played, version, fps); };
    }
  }

  const std::string shown = filenameof(path);
  popupped = true;
  MAS::RunWithProgress(
      "Export sheet", [&] { run(job, path, write); },
      [&] {
        const int done = job.progress.framesdone;
        if (frames == 0 || done >= frames) return MAS::ProgressState{1, 1, "Writing " + shown};
        return MAS::ProgressState{done, frames, "Frame " + std::to_string(done + 1) + " of " + std::to_string(frames)};
      },
      [&] { job.progress.cancelled = true; });
  popupped = false;
  // The user's own cancel needs no word; an engine's files, quick to
  // write, are written whole all the same.
  if (job.progress.cancelled && choices.format == SheetFormat::PNG) return;
  if (!job.failure.reason.empty())
    showmessage("Export sheet", "Could not write " + filenameof(job.failure.target) + ":", job.failure.reason,
                kOldFileKept);
}
