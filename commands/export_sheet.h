// File > "Export sheet...": what the window chooses and how the editor then
// writes it. The frames are the export range's, one clip's or every
// clip's; the format a packed PNG sheet with its JSON data beside it, a
// Godot 4 or Godot 3 scene, or DragonBones data. The writing is the
// window-free code spftool export runs (sprite/packed_export.h,
// sprite/godot_export.h, sprite/dragonbones_export.h), on a thread of its
// own behind a progress window, as "Export as bmp" is.
#pragma once

#include <string>

enum class SheetFrames { RANGE, CLIP, ALLCLIPS };
enum class SheetFormat { PNG, GODOT4, GODOT3, DRAGONBONES };

struct SheetChoices {
  SheetFrames frames = SheetFrames::RANGE;
  std::string clip;  // with SheetFrames::CLIP
  SheetFormat format = SheetFormat::PNG;
  // The packed sheet's (sprite/packed_sheet.h).
  bool trim = false;
  int padding = 1;
  int extrude = 0;
  int maxsize = 4096;
  bool pot = false;
  bool transparent = false;  // no background: transparent where no object is drawn; else the canvas's colour
  bool array = false;        // the data's frames listed rather than keyed by name
};

constexpr int kMaxPadding = 256, kMaxExtrude = 256, kMaxPageSize = 16384;

// The choices last confirmed, from allegro.cfg's [cutout] section, each
// with its default where the file has none or holds something out of
// range; the clip is not kept.
SheetChoices rememberedsheetchoices();
void remembersheetchoices(const SheetChoices& choices);

// The extension a format's file takes, without the dot.
const char* sheetextension(SheetFormat format);

// Writes the document as chosen into `path` (with the format's files
// beside it), the playback speed giving the frames' durations; says why
// when it cannot, and nothing when the user cancels.
void exportsheet(const SheetChoices& choices, const std::string& path);
