// spftool export: the frames of a range cut to a rectangle, as one sheet
// picture (by default exactly the editor's "Export as bmp" strip), with
// sheet metadata beside it if asked, or as an animated GIF.
#include <allegro.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "kit/pictures/output_file.h"
#include "kit/pictures/picture_file.h"
#include "sprite/frame_strip.h"
#include "sprite/safe_write.h"
#include "tools/spftool/animated_gif.h"
#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"
#include "tools/spftool/document_json.h"
#include "tools/spftool/sheet_data.h"

namespace {

std::string file, out, datafile;
int start = 0, finish = kFrames - 1;
std::vector<int> corners;  // the corners asked for; the file's when empty
Rgb background;
int columns = kOneRow;
double fps = 12;
bool quiet = false;
CLI::Option* columnsoption;

// The frames of the GIF are the strip's cells, borrowed in place.
void writegif(const MAS::Bitmap& strip, const StripLayout& layout, const std::vector<int>& delays) {
  std::vector<BITMAP*> frames;
  for (int k = 0; k < layout.frames; ++k)
    frames.push_back(create_sub_bitmap(strip.bmp(), layout.cellx(k), layout.celly(k), layout.w, layout.h));
  const std::string problem = writeanimatedgif(out.c_str(), frames, delays);
  for (BITMAP* frame : frames) destroy_bitmap(frame);
  if (!problem.empty()) throw Failure(out, problem);
}

bool writetext(const char* path, const std::string& text) {
  MAS::OutputFile file(path);
  file.Write(text.data(), text.size());
  return file.Close();
}

// The sheet and its data are put in place together: when either cannot be
// written, neither is.
void writesheetwithdata(const MAS::Bitmap& strip, const std::string& data) {
  const MAS::PictureFormat format = MAS::PictureFormatOf(out.c_str());
  const WriteFailure failure = writetogether({
      {out, [&](const char* temporary) { return MAS::WritePicture(temporary, strip, format); }},
      {datafile, [&](const char* temporary) { return writetext(temporary, data); }},
  });
  if (!failure.reason.empty()) throw Failure(failure.target, failure.reason);
}

// Composes the strip on a thread of its own while this one shows, a few
// times a second, how far it has got: on stderr, and only when that is a
// terminal and --quiet is not given.
StripComposition composewithprogress(MAS::Bitmap& strip, const SpriteDocument& document, const ExportRange& range,
                                     int perrow, int frames) {
  const int count = static_cast<int>(document.tiles.size());
  if (quiet || !isatty(STDERR_FILENO))
    return composestrip(strip, document.tiles.data(), count, range, perrow, background.color());
  StripProgress progress;
  std::future<StripComposition> composing = std::async(std::launch::async, [&] {
    return composestrip(strip, document.tiles.data(), count, range, perrow, background.color(), &progress);
  });
  do {
    std::fprintf(stderr, "\rComposing frame %d of %d", std::min(progress.framesdone + 1, frames), frames);
  } while (composing.wait_for(std::chrono::milliseconds(250)) != std::future_status::ready);
  std::fprintf(stderr, "\rComposing frame %d of %d\n", progress.framesdone.load(), frames);
  return composing.get();
}

// Why the strip is not whole, naming the object that could not be drawn.
std::string compositionfailure(const SpriteDocument& document, const StripComposition& composed) {
  if (!composed.failure.empty()) return composed.failure;
  if (composed.object < 0) return "there is not enough memory for the strip";
  return "object \"" + document.names[composed.object] + "\" cannot be drawn in frame " +
         std::to_string(composed.frame) + ": there is not enough memory to turn its picture";
}

}  // namespace

CLI::App* addexport(CLI::App& program) {
  CLI::App* command = program.add_subcommand(
      "export",
      "Writes the frames of a range, each cut to the export rectangle, side by side into one picture: by default "
      "exactly the editor's \"Export as bmp\" strip of frames 0 to 255 over black. OUT's extension chooses the "
      "format: .bmp, .png, .tga, .pcx, or .gif for a looping animated GIF of the range.");
  command->add_option("FILE", file, "Sprite file")->required();
  command->add_option("OUT", out, "Picture to write")->required();
  addframeoption(*command, "--start", start, "First frame of the range (default 0)");
  addframeoption(*command, "--finish", finish, "Last frame of the range (default 255)");
  command->add_option("--rect", corners, "Export rectangle's corners in frame coordinates (default: the file's)")
      ->type_name("X1,Y1,X2,Y2")
      ->delimiter(',')
      ->expected(4);
  addbackgroundoption(*command, background);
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
  command->add_flag("--quiet", quiet, "Show no progress while the frames are composed (shown only on a terminal)");
  return command;
}

void runexport() {
  if (start > finish) usageerror("--start " + std::to_string(start) + " is after --finish " + std::to_string(finish));
  const std::string format = extensionof(out);
  const bool gif = format == "gif";
  if (!gif && !isstillformat(format)) usageerror(out + ": the name must end in .bmp, .png, .tga, .pcx or .gif");
  if (gif && columnsoption->count() > 0) usageerror("--columns lays out a sheet; a GIF shows its frames in turn");
  if (gif && !datafile.empty()) usageerror("--data describes a sheet; a GIF has none");
  if (!datafile.empty() && samefile(out, datafile)) usageerror("--data " + datafile + " names the sheet itself");

  const SpriteDocument document = readdocument(file);
  ExportRange range{document.x1, document.y1, document.x2, document.y2, start, finish};
  if (!corners.empty()) range = ExportRange{corners[0], corners[1], corners[2], corners[3], start, finish};
  const int perrow = gif ? kOneRow : columns;
  const std::string problem = stripproblem(range, perrow);
  if (!problem.empty()) {
    if (!corners.empty()) usageerror("--rect: " + problem);
    throw Failure(file, problem);
  }

  const StripLayout layout = striplayout(range, perrow);
  // Before the strip is composed: a sheet its format cannot hold is refused at once.
  const char* toolarge =
      gif ? nullptr : MAS::FormatSizeProblem(MAS::PictureFormatOf(out.c_str()), layout.stripw(), layout.striph());
  if (toolarge) throw Failure(out, toolarge);

  MAS::Bitmap strip;
  const StripComposition composed = composewithprogress(strip, document, range, perrow, layout.frames);
  if (!composed) throw Failure(out, compositionfailure(document, composed));
  const std::vector<int> delays = gifdelays(layout.frames, fps);
  if (gif) {
    writegif(strip, layout, delays);
  } else if (datafile.empty()) {
    writepicture(out, strip);
  } else {
    std::vector<int> durations;
    for (int delay : delays) durations.push_back(10 * delay);
    writesheetwithdata(strip, jsontext(sheetdata(document, range, layout, filenameof(out), durations)) + '\n');
  }
}
