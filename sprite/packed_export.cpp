/*
 * Turns clips into packed sheet pages and atlas data. Each clip is composed into a strip, the
 * strips' frames are packed together as one list, and the pages and data are then handed over as a
 * single set of writes. Any earlier problem returns before a write is asked for.
 */
#include "sprite/packed_export.h"

#include <allegro.h>

#include <memory>

#include "kit/pictures/picture_file.h"
#include "sprite/file_writers.h"
#include "sprite/frame_delays.h"
#include "sprite/json_text.h"
#include "sprite/path_names.h"

namespace {

// Frames of a clip in rows this long keep its strip near square.
constexpr int kColumns = 16;

// The frames borrowed in place from the strips, given back however the
// export ends; declared after the strips, so gone before them.
struct BorrowedFrames {
  std::vector<BITMAP*> list;
  ~BorrowedFrames() { clear(); }
  void clear() {
    // A sub-bitmap owns no pixels, so this leaves the strip intact. The emptied list makes the
    // destructor's second call harmless.
    for (BITMAP* frame : list) destroy_bitmap(frame);
    list.clear();
  }
};

}  // namespace

std::vector<std::string> pagefiles(const std::string& out, int pages) {
  if (pages == 1) return {out};
  const std::string extension = extensionof(out);
  // The extra 1 drops the dot: "walk.png" on two pages has the stem "walk" and gives "walk-0.png"
  // and "walk-1.png".
  const std::string stem = extension.empty() ? out : out.substr(0, out.size() - extension.size() - 1);
  const std::string dot = extension.empty() ? "" : "." + out.substr(out.size() - extension.size());
  std::vector<std::string> files;
  for (int k = 0; k < pages; ++k) files.push_back(stem + "-" + std::to_string(k) + dot);
  return files;
}

WriteFailure exportpacked(const SpriteDocument& document, const ExportRange& rectangle, const std::vector<Clip>& clips,
                          const PackedExport& options) {
  // Each clip's strip, its frames then borrowed in place.
  std::vector<std::unique_ptr<MAS::Bitmap>> strips;
  BorrowedFrames frames;
  AtlasDescription description;
  description.tagged = options.tagged;
  description.array = options.array;
  StripLayout layout{};
  for (const Clip& clip : clips) {
    ExportRange range = rectangle;
    range.start = clip.first;
    range.finish = clip.last;
    const std::string problem = stripproblem(range, kColumns);
    if (!problem.empty()) return {options.out, problem};
    layout = striplayout(range, kColumns);
    auto strip = std::make_unique<MAS::Bitmap>();
    const StripComposition composed = composestrip(*strip, document.tiles.data(), int(document.tiles.size()), range,
                                                   kColumns, options.sheet.background, options.progress);
    // Tested before the general failure so that a cancel keeps its own message.
    if (composed.cancelled) return {options.out, "the export was cancelled"};
    if (!composed)
      return {options.out, composed.failure.empty() ? "there is not enough memory for the frames" : composed.failure};
    // The section starts at the number of frames gathered so far, so this must come before its own
    // are added: clips of 5 and 3 frames start at 0 and 5.
    description.sections.push_back({clip.name, int(frames.list.size()), layout.frames});
    for (int k = 0; k < layout.frames; ++k)
      frames.list.push_back(create_sub_bitmap(strip->bmp(), layout.cellx(k), layout.celly(k), layout.w, layout.h));
    // GIF delays are in hundredths of a second, so a delay of 8 becomes 80 milliseconds.
    for (int delay : gifdelays(layout.frames, options.fps)) description.durations.push_back(10 * delay);
    // Moving the pointer leaves the bitmap where it is, so the frames borrowed from it stay valid
    // as the vector grows.
    strips.push_back(std::move(strip));
  }
  PackedSheet sheet;
  const std::string problem = packsheet(frames.list, options.sheet, sheet);
  // The frames point into the strips' pixels, so they go first. Both are released before the pages
  // are encoded, which lowers the peak memory.
  frames.clear();
  strips.clear();
  if (!problem.empty()) return {options.out, problem};

  const std::vector<std::string> files = pagefiles(options.out, int(sheet.pages.size()));
  for (const std::string& file : files) description.pagefiles.push_back(filenameof(file));
  // The origin as a fraction of the untrimmed frame: left -20 and width 80 give 0.25. The
  // conversion to double keeps the division from truncating.
  description.pivotx = -double(layout.left) / layout.w;
  description.pivoty = -double(layout.top) / layout.h;

  const MAS::PictureFormat format = MAS::PictureFormatOf(options.out.c_str());
  std::vector<FileToWrite> writes;
  for (std::size_t page = 0; page < files.size(); ++page) {
    BITMAP* picture = sheet.pages[page]->bmp();
    // The picture pointer and the options reference hold because the writes run before this
    // function returns, while the sheet still lives.
    writes.push_back({files[page], [=, &options](const char* temporary) {
                        return writepicturefile(temporary, picture, format, options.transparent);
                      }});
  }
  if (!options.datafile.empty()) {
    const std::string data = jsontext(atlasdata(sheet, description)) + '\n';
    writes.push_back({options.datafile, [data](const char* temporary) { return writetextfile(temporary, data); }});
  }
  return writetogether(writes);
}
