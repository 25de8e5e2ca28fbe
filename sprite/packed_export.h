// The packed export: the frames of the range, or of clips, as a packed
// sheet (trimmed, identical frames once, on as many pages as needed) with
// its atlas data beside it. spftool export --pack and the editor's
// "Export sheet..." window both write through it.
#pragma once

#include <string>
#include <vector>

#include "sprite/atlas_data.h"
#include "sprite/clip.h"
#include "sprite/export_range.h"
#include "sprite/frame_strip.h"
#include "sprite/packed_sheet.h"
#include "sprite/safe_write.h"
#include "sprite/sprite_document.h"

struct PackedExport {
  std::string out;       // the page's picture; with several pages, OUT-0, OUT-1, ... of its extension
  std::string datafile;  // "" for none
  SheetOptions sheet;
  bool transparent = false;  // the background is left transparent (PNG only)
  bool array = false;        // the data's frames listed rather than keyed by name
  bool tagged = false;       // the runs of frames are the document's clips, listed as frame tags
  double fps = 12;
  // When given, counts the frames composed over all the runs and is asked
  // between frames whether to stop.
  StripProgress* progress = nullptr;
};

// The pages' file names: OUT itself for one page.
std::vector<std::string> pagefiles(const std::string& out, int pages);

// Composes, packs and writes the pages and the data, all of them or none.
// The failure names the file at fault and why; its reason is "" once all
// are written. A cancel through `progress` writes nothing.
WriteFailure exportpacked(const SpriteDocument& document, const ExportRange& rectangle, const std::vector<Clip>& clips,
                          const PackedExport& options);
