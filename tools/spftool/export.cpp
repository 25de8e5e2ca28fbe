// spftool export: the frames of a range cut to a rectangle, as one sheet
// picture (by default exactly the editor's "Export as bmp" strip), with
// sheet metadata beside it if asked, or as an animated GIF.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "sprite/dragonbones_export.h"
#include "sprite/frame_strip.h"
#include "sprite/godot_export.h"
#include "sprite/packed_export.h"
#include "sprite/safe_write.h"
#include "tools/spftool/animated_gif.h"
#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"
#include "tools/spftool/document_json.h"
#include "tools/spftool/sheet_data.h"

namespace {

// The parser fills these variables through the bindings made in addexport, and runexport reads
// them afterwards.
std::string file, out, datafile;
// A single chosen clip overwrites both in runexport, so that the code after it needs to know only
// a range.
int start = 0, finish = kFrames - 1;
std::vector<int> corners;  // the corners asked for; the file's when empty
Rgb background;
int columns = kOneRow;
double fps = 12;
bool quiet = false;
std::size_t memorymegabytes = 0;  // 0: the default budget
// The option itself is kept, like the two for the range below, because its value cannot tell a
// default from the same number typed by the user; count() can.
CLI::Option* columnsoption;
std::vector<std::string> clipnames;
bool allclips = false;
CLI::Option* startoption;
CLI::Option* finishoption;
bool pack = false;
// Filled from two sides: the parser sets the sheet's trimming, padding, extrusion and page limits,
// and runexport adds the rest just before packing.
PackedExport packed;
std::string dataformat = "hash";
std::string formatname;  // --format; "" chooses by OUT's extension
int godotversion = 4;

std::size_t memorybudget() {
  // The option stops at 2^40 MB, so the product is at most 2^60 and fits a 64-bit size.
  return memorymegabytes > 0 ? memorymegabytes * (std::size_t{1} << 20) : defaultexportbudget();
}

// The frames of the GIF are the strip's cells, borrowed in place. "" or
// what went wrong.
std::string writegif(const char* path, const MAS::Bitmap& strip, const StripLayout& layout) {
  // The sub-bitmaps share the strip's pixels, so nothing is copied, and the strip must outlive
  // them. They are destroyed after the GIF is written, whether or not that worked. One that could
  // not be made stays in the list as null, which writeanimatedgif reports as a lack of memory.
  std::vector<BITMAP*> frames;
  for (int k = 0; k < layout.frames; ++k)
    frames.push_back(create_sub_bitmap(strip.bmp(), layout.cellx(k), layout.celly(k), layout.w, layout.h));
  const std::string problem = writeanimatedgif(path, frames, gifdelays(layout.frames, fps));
  for (BITMAP* frame : frames) destroy_bitmap(frame);
  return problem;
}

// The sheet and its data are put in place together: when either cannot be
// written, neither is.
void writesheetwithdata(const MAS::Bitmap& strip, const std::string& data) {
  // The format is taken from OUT here because the writer below is handed only a temporary name.
  const MAS::PictureFormat format = MAS::PictureFormatOf(out.c_str());
  const WriteFailure failure = writetogether({
      {out, [&](const char* temporary) { return writepicturefile(temporary, strip, format, background.none); }},
      {datafile, [&](const char* temporary) { return writetextfile(temporary, data); }},
  });
  if (!failure.reason.empty()) throw Failure(failure.target, failure.reason);
}

// Composes the strip on a thread of its own while this one shows, a few
// times a second, how far it has got: on stderr, and only when that is a
// terminal and --quiet is not given.
StripComposition composewithprogress(MAS::Bitmap& strip, const SpriteDocument& document, const ExportRange& range,
                                     int perrow, int frames) {
  const int count = static_cast<int>(document.tiles.size());
  // Without progress to show, no second thread is needed and the strip is composed right here.
  if (quiet || !isatty(STDERR_FILENO))
    return composestrip(strip, document.tiles.data(), count, range, perrow, background.color(), nullptr, 0,
                        memorybudget());
  // Declared before the future on purpose: if this function is left early, the future is destroyed
  // first and waits for its thread, which still uses `progress` and the references captured.
  StripProgress progress;
  std::future<StripComposition> composing = std::async(std::launch::async, [&] {
    return composestrip(strip, document.tiles.data(), count, range, perrow, background.color(), &progress, 0,
                        memorybudget());
  });
  // The body runs before the first wait, so even a quick export shows a line. The count is of
  // finished frames and the text names the one under way: with 3 of 10 done it says 4, and with
  // all 10 done the minimum keeps it from saying 11.
  do {
    std::fprintf(stderr, "\rComposing frame %d of %d", std::min(progress.framesdone + 1, frames), frames);
  } while (composing.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready);
  // Prints the true count, without the 1 added, and ends the line so that later messages start on
  // their own.
  std::fprintf(stderr, "\rComposing frame %d of %d\n", progress.framesdone.load(), frames);
  // Also rethrows here whatever the composing thread threw.
  return composing.get();
}

// Why the strip is not whole, naming the object that could not be drawn.
std::string compositionfailure(const SpriteDocument& document, const StripComposition& composed) {
  // The order matters: a ready-made message wins, then a negative object means that no single
  // object is to blame, and only after that may the index be used to look up a name.
  if (!composed.failure.empty()) return composed.failure;
  if (composed.object < 0) return "there is not enough memory for the strip";
  return "object \"" + document.names[composed.object] + "\" cannot be drawn in frame " +
         std::to_string(composed.frame) + ": there is not enough memory to turn its picture";
}

// The clips --clip and --clips name, in the order given; none for a range.
std::vector<Clip> chosenclips(const SpriteDocument& document) {
  if (allclips) {
    if (document.clips.empty()) throw Failure(file, "it has no clips");
    return document.clips;
  }
  std::vector<Clip> chosen;
  // A name given twice is chosen twice; as GIFs, the two then meet in the check for equal targets
  // in exportgifs.
  for (const std::string& name : clipnames) {
    const int at = clipnamed(document.clips, name);
    if (at < 0) usageerror("--clip " + name + ": " + filenameof(file) + " has no clip of that name");
    chosen.push_back(document.clips[at]);
  }
  return chosen;
}

// OUT-<clip>.gif for each clip, all written or none; a "/" in a clip's
// name would make a folder of it, so it becomes "_".
void exportgifs(const SpriteDocument& document, const ExportRange& rectangle, const std::vector<Clip>& clips) {
  // All strips stay in memory until the end, because nothing is written until every clip has been
  // composed and the writers read from them then.
  std::vector<std::unique_ptr<MAS::Bitmap>> strips;
  std::vector<StripLayout> layouts;
  std::vector<FileToWrite> writes;
  std::vector<std::string> failures(clips.size());
  // Called only when OUT's extension is gif, so the last four characters are the dot and the
  // extension. They are put back as typed: "walk.gif" with the clip "run" gives "walk-run.gif".
  const std::string stem = out.substr(0, out.size() - 4);
  for (std::size_t c = 0; c < clips.size(); ++c) {
    // Only the rectangle of the range passed in is used; its frames are replaced by the clip's.
    ExportRange range = rectangle;
    range.start = clips[c].first;
    range.finish = clips[c].last;
    layouts.push_back(striplayout(range, kOneRow));
    strips.push_back(std::make_unique<MAS::Bitmap>());
    const StripComposition composed = composewithprogress(*strips[c], document, range, kOneRow, layouts[c].frames);
    if (!composed) throw Failure(out, compositionfailure(document, composed));
    std::string name = clips[c].name;
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string target = stem + "-" + name + out.substr(out.size() - 4);
    // Different clip names can meet in one file name: "a/b" and "a_b" both become "a_b".
    for (const FileToWrite& earlier : writes)
      if (earlier.target == target) throw Failure(target, "two clips would write this one file");
    // The clip's number is captured by value and the vectors by reference, because they still grow
    // in this loop and a reference to an element could be left dangling. The callback can only
    // answer yes or no, so the reason is put aside in `failures`.
    writes.push_back({target, [&, c](const char* temporary) {
                        failures[c] = writegif(temporary, *strips[c], layouts[c]);
                        return failures[c].empty();
                      }});
  }
  const WriteFailure failure = writetogether(writes);
  if (failure.reason.empty()) return;
  // The GIF writer's own words are preferred to the general reason when the failed target is one
  // it complained about.
  for (std::size_t c = 0; c < clips.size(); ++c)
    if (writes[c].target == failure.target && !failures[c].empty()) throw Failure(failure.target, failures[c]);
  throw Failure(failure.target, failure.reason);
}

}  // namespace

CLI::App* addexport(CLI::App& program) {
  CLI::App* command = program.add_subcommand(
      "export",
      "Writes the frames of a range, each cut to the export rectangle, side by side into one picture: by default "
      "exactly the editor's \"Export as bmp\" strip of frames 0 to 255 over black. OUT's extension chooses the "
      "format: .bmp, .png, .tga, .pcx, .gif for a looping animated GIF of the range, or .dbjson for DragonBones data.");
  command->add_option("FILE", file, "Sprite file")->required();
  command->add_option("OUT", out, "Picture to write")->required();
  startoption = addframeoption(*command, "--start", start, "First frame of the range (default 0)");
  finishoption = addframeoption(*command, "--finish", finish, "Last frame of the range (default 255)");
  // One name for each --clip, so that FILE and OUT after it are not taken for more names.
  command->add_option("--clip", clipnames,
                      "The clip's frames instead of a range; repeated, several clips: with --pack, each clip's "
                      "frames keyed by its name and the clips listed as frameTags; as GIFs, OUT-<clip>.gif each")
      ->type_name("NAME")
      ->allow_extra_args(false);
  command->add_flag("--clips", allclips, "Every clip of the file, as several --clip would");
  // All four corners or none: an empty vector afterwards means that the file's rectangle applies.
  command->add_option("--rect", corners, "Export rectangle's corners in frame coordinates (default: the file's)")
      ->type_name("X1,Y1,X2,Y2")
      ->delimiter(',')
      ->expected(4);
  addbackgroundoption(*command, background, "leaves a PNG transparent where no object is drawn");
  columnsoption = command->add_option("--columns", columns,
                                      "Frames per row, the rows from top to bottom (default: all in one row)")
                      ->check(CLI::Range(1, kFrames));
  command->add_option("--data", datafile,
                      "Also write sprite-sheet metadata (JSON array layout: each frame's name, rectangle and "
                      "duration; the sheet's file name and size)")
      ->type_name("OUT.json");
  command->add_option("--fps", fps,
                      "Frames per second (default 12). Frame k shows for the k-th GIF delay: whole centiseconds "
                      "whose running total stays within half a centisecond of k / F seconds; --data gives the "
                      "same delays in milliseconds.")
      ->check(CLI::Range(0.1, 100.0));
  command
      ->add_option("--memory", memorymegabytes,
                   "Memory the strip and its composing may take, in MB (default: a quarter of the machine's); "
                   "large pictures then compose on fewer threads, and a picture that cannot be turned within "
                   "it fails the export before anything is allocated")
      ->type_name("MB")
      ->check(CLI::Range(std::size_t{1}, std::size_t{1} << 40));
  command->add_flag("--quiet", quiet, "Show no progress while the frames are composed (shown only on a terminal)");
  command->add_option("--format", formatname,
                      "What to write when OUT's extension does not say: godot, a Godot scene (as .tscn chooses) "
                      "whose AnimationPlayer plays each clip (or the range, as \"all\") from the objects' own "
                      "poses, with their pictures in OUT_files; dragonbones, DragonBones 5.5 data (as .dbjson "
                      "chooses): OUT_ske.json (bones, slots, an animation per clip, or \"all\" for the range), "
                      "OUT_tex.json and OUT_tex.png (the pictures)")
      ->check(CLI::IsMember({"godot", "dragonbones"}));
  command->add_option("--godot", godotversion,
                      "The Godot version a scene is for: 4 (the default, text scene format 3) or 3 (format 2)")
      ->check(CLI::IsMember({3, 4}));
  command->add_flag("--pack", pack,
                    "Write a packed sheet: frames that come out identical stored once, packed onto as few pages "
                    "as hold them (OUT-0, OUT-1, ... when one page does not); --data then describes each frame's "
                    "rectangle, where it stood in the untrimmed frame and where the origin lies in it");
  // This and the sizes below are bound straight to members of `packed`, so their defaults are
  // those of its type.
  command->add_flag("--trim", packed.sheet.trim, "With --pack: cut each frame to its pixels that differ from the background");
  command->add_option("--padding", packed.sheet.padding, "With --pack: empty pixels between frames (default 1)")
      ->check(CLI::Range(0, 256));
  command->add_option("--extrude", packed.sheet.extrude, "With --pack: edge pixels repeated around each frame (default 0)")
      ->check(CLI::Range(0, 256));
  command->add_option("--max-size", packed.sheet.limits.maxsize, "With --pack: a page's largest side (default 4096)")
      ->check(CLI::Range(1, 16384));
  command->add_flag("--pot", packed.sheet.limits.powerOfTwo, "With --pack: pages whose sides are powers of two");
  command->add_option("--data-format", dataformat,
                      "With --pack: the frames of the data keyed by name (hash, the default) or listed (array)")
      ->check(CLI::IsMember({"hash", "array"}));
  return command;
}

// Contradictions on the command line are refused first, before the sprite file is read. The work
// then splits by output: an engine's data, a packed sheet, one GIF for each clip, or a single
// strip that becomes a picture or a GIF. Each of the first three returns as soon as it is done.
void runexport() {
  if (start > finish) usageerror("--start " + std::to_string(start) + " is after --finish " + std::to_string(finish));
  const std::string format = extensionof(out);
  // --format outranks the extension: "a.gif" with --format godot is a scene and not a GIF. That is
  // why `gif` is worked out last, from what the other two leave.
  const bool godot = formatname == "godot" || (formatname.empty() && format == "tscn");
  const bool dragonbones = formatname == "dragonbones" || (formatname.empty() && format == "dbjson");
  const bool gif = !godot && !dragonbones && format == "gif";
  if (!gif && !godot && !dragonbones && !isstillformat(format))
    usageerror(out + ": the name must end in .bmp, .png, .tga, .pcx, .gif, .tscn or .dbjson");
  if ((godot || dragonbones) && (pack || columnsoption->count() > 0 || !datafile.empty()))
    usageerror("an engine plays the objects themselves; --pack, --columns and --data lay out sheets");
  if (gif && columnsoption->count() > 0) usageerror("--columns lays out a sheet; a GIF shows its frames in turn");
  if (gif && !datafile.empty()) usageerror("--data describes a sheet; a GIF has none");
  // Compared as files and not as text, so that a link or another spelling of OUT is caught too.
  if (!datafile.empty() && samefile(out, datafile)) usageerror("--data " + datafile + " names the sheet itself");
  if (pack && gif) usageerror("--pack lays out a sheet; a GIF shows its frames in turn");
  if (pack && columnsoption->count() > 0) usageerror("--pack lays the frames out itself; --columns is for a strip");
  if (background.none && format != "png") usageerror("--bg none needs a PNG, the one format here with transparency");

  // Counting the options catches even --start 0, which equals the default.
  if ((allclips || !clipnames.empty()) && (startoption->count() > 0 || finishoption->count() > 0))
    usageerror("--clip and --clips take their frames from the clips; --start and --finish give a range");
  if (allclips && !clipnames.empty()) usageerror("--clips exports every clip; --clip chooses some");

  const SpriteDocument document = readdocument(file);
  const std::vector<Clip> clips = chosenclips(document);
  // --clips counts as several even when the file holds one clip, so whether a strip is refused or
  // a GIF gets the clip's name added depends on the options and not on the file.
  const bool severalclips = allclips || clipnames.size() > 1;
  if (severalclips && !gif && !pack && !godot && !dragonbones)
    usageerror("a strip holds one run of frames; --pack or a .gif takes several clips");
  if (godot || dragonbones) {
    // An engine plays the objects anywhere, no rectangle cutting them: the
    // clips chosen, else every clip of the file, else the range as "all".
    const std::vector<Clip> played = playedclips(clips, document.clips, start, finish);
    const WriteFailure failure = godot ? exportgodot(document, out, played, godotversion, fps)
                                       : exportdragonbones(document, stemof(file), out, played, fps);
    if (!failure.reason.empty()) throw Failure(failure.target, failure.reason);
    return;
  }
  // One clip is simply a range from here on, which is how a single --clip can give a plain strip
  // or a GIF written to OUT itself.
  if (clips.size() == 1) {
    start = clips[0].first;
    finish = clips[0].last;
  }
  ExportRange range{document.x1, document.y1, document.x2, document.y2, start, finish};
  // Corners from the command line replace the file's rectangle as a whole.
  if (!corners.empty()) range = ExportRange{corners[0], corners[1], corners[2], corners[3], start, finish};
  const int perrow = gif ? kOneRow : columns;
  const std::string problem = stripproblem(range, perrow);
  if (!problem.empty()) {
    // The same problem has two sources: corners typed by the user are a usage error, while the
    // file's own rectangle is a fault of the input.
    if (!corners.empty()) usageerror("--rect: " + problem);
    throw Failure(file, problem);
  }

  // These members come from other options or from the document's clips, so they can be set only
  // now.
  if (pack) {
    packed.out = out;
    packed.datafile = datafile;
    packed.sheet.background = background.color();
    packed.transparent = background.none;
    packed.array = dataformat == "array";
    packed.fps = fps;
    // Says whether the clips were asked for: without any, the range is passed below as a single
    // clip named after the sprite file, and this stays false.
    packed.tagged = !clips.empty();
    const WriteFailure failure =
        exportpacked(document, range, clips.empty() ? std::vector<Clip>{{stemof(file), start, finish}} : clips, packed);
    if (!failure.reason.empty()) throw Failure(failure.target, failure.reason);
    return;
  }
  // Comes before the single strip below, since each clip needs a strip and a file of its own.
  if (gif && severalclips) {
    exportgifs(document, range, clips);
    return;
  }

  const StripLayout layout = striplayout(range, perrow);
  // Before the strip is composed: a sheet its format cannot hold is refused at once.
  const char* toolarge =
      gif ? nullptr : MAS::FormatSizeProblem(MAS::PictureFormatOf(out.c_str()), layout.stripw(), layout.striph());
  if (toolarge) throw Failure(out, toolarge);

  MAS::Bitmap strip;
  const StripComposition composed = composewithprogress(strip, document, range, perrow, layout.frames);
  if (!composed) throw Failure(out, compositionfailure(document, composed));
  if (gif) {
    // No writesafely is needed around this call, as writeanimatedgif goes through it itself.
    const std::string failure = writegif(out.c_str(), strip, layout);
    if (!failure.empty()) throw Failure(out, failure);
  } else if (datafile.empty()) {
    writepicture(out, strip, background.none);
  } else {
    std::vector<int> durations;
    // Centiseconds become milliseconds. At 12 frames a second the first three frames should end at
    // 8.33, 16.67 and 25 centiseconds, so their delays are 8, 9 and 8 and the durations 80, 90 and
    // 80.
    for (int delay : gifdelays(layout.frames, fps)) durations.push_back(10 * delay);
    writesheetwithdata(strip, jsontext(sheetdata(document, range, layout, filenameof(out), durations)) + '\n');
  }
}
