#include "commands/file_commands.h"

#include <allegro.h>

#include <string>

#include "app/main_window.h"
#include "canvas/view.h"
#include "commands/message.h"
#include "commands/popup_state.h"
#include "document/document.h"
#include "document/operations.h"
#include "kit/file_select.h"
#include "sprite/frame_strip.h"
#include "sprite/sprite_file.h"

namespace {

constexpr const char* kOldFileKept = "Any earlier file of that name is unchanged.";
constexpr const char* kSpriteFilters = "Sprite Files (*.spf)|All files (*.*)";

// The chosen path, or "" when the chooser was cancelled.
std::string choosefile(const char* title, const char* filters) {
  popupped = true;
  MAS::FileSelect chooser(title, nullptr, filters, FA_ARCH);
  const char* chosen = chooser.Popup(dlg, MAS::KEEP, MAS::KEEP);
  popupped = false;
  return chosen ? chosen : "";
}

// The open document as a value that borrows the editor's objects.
SpriteDocument gatheropendocument() {
  SpriteDocument document;
  document.x1 = exrange.x1;
  document.y1 = exrange.y1;
  document.x2 = exrange.x2;
  document.y2 = exrange.y2;
  for (int f = 0; f < kFrames; ++f) document.framenames[f] = dlg->framelist.GetItemText(f);
  for (int i = 0; i < tiles; ++i) {
    document.names.push_back(dlg->objlist.GetItemText(i));
    document.tiles.push_back(tile[i]);
  }
  return document;
}

// Puts a document that was read in place of the open one. The export
// range's frames, the current frame and the frame list's selection stay.
void replaceopendocument(SpriteDocument& loaded) {
  clearall();
  exrange.x1 = loaded.x1;
  exrange.y1 = loaded.y1;
  exrange.x2 = loaded.x2;
  exrange.y2 = loaded.y2;
  for (int f = 0; f < kFrames; ++f) dlg->framelist.GetItem(f)->SetText(loaded.framenames[f].c_str());
  // newobj keeps the list and the table in step; the object it makes then
  // gives way to the one read, which the value hands over.
  for (size_t i = 0; i < loaded.owned.size(); ++i) {
    newobj(loaded.names[i].c_str());
    const int at = selected();
    delete tile[at];
    tile[at] = loaded.owned[i].release();
  }
  loaded.tiles.clear();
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

}  // namespace

void Save() {
  const std::string path = choosefile("Save File", kSpriteFilters);
  if (path.empty()) return;
  const std::string failure = savespritefile(path.c_str(), gatheropendocument());
  if (!failure.empty())
    showmessage("Save", std::string("Could not save ") + get_filename(path.c_str()) + ":", failure, kOldFileKept);
}

void Load() {
  const std::string path = choosefile("Load File", kSpriteFilters);
  if (!path.empty()) openspritefile(path.c_str());
}

void openspritefile(const char* path) {
  SpriteDocument loaded;
  const std::string failure = loadspritefile(path, loaded);
  if (!failure.empty()) {
    showmessage("Load", std::string("Could not load ") + get_filename(path) + ":", failure);
    return;
  }
  replaceopendocument(loaded);
}

void exportstrip() {
  const std::string problem = stripproblem(exrange, kOneRow);
  if (!problem.empty()) {
    showmessage("Export", problem);
    return;
  }
  const std::string path = choosefile("Export File", "Bitmaps (*.bmp)|PNG files (*.png)|All files (*.*)");
  if (path.empty()) return;
  const std::string couldnot = std::string("Could not write ") + get_filename(path.c_str()) + ":";
  MAS::Bitmap strip;
  const StripComposition composed = composestrip(strip, tile, tiles, exrange, kOneRow, getbgcolor());
  if (!composed && composed.object < 0) {
    showmessage("Export", "There is not enough memory for the strip.");
  } else if (!composed) {
    const std::string name = dlg->objlist.GetItemText(composed.object);
    showmessage("Export", couldnot,
                "\"" + name + "\" cannot be drawn in frame " + std::to_string(composed.frame) +
                    ": there is not enough memory to turn it.",
                kOldFileKept);
  } else {
    const std::string failure = writestrip(path.c_str(), strip);
    if (!failure.empty()) showmessage("Export", couldnot, failure, kOldFileKept);
  }
}
