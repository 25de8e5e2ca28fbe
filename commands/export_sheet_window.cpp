/*
 * Shows the sheet export's choices, then asks for a file and starts the export. The constructor
 * fills the controls from the remembered choices, enablechoices greys out those that do not apply
 * after each activation that leaves the window open, and choices reads them back after a confirmed
 * close. openexportsheetwindow runs the steps in order: window, remembering, file chooser,
 * exportsheet.
 */
#include "commands/export_sheet_window.h"

#include <string>

#include "commands/main_window.h"
#include "document/document.h"
#include "document/popup_state.h"
#include "kit/file_select.h"
#include "kit/list_item.h"
#include "sprite/path_names.h"

namespace {

// These names, the filters below and the format radios are all indexed by SheetFormat's value, so
// a format added or moved in the enum must be added or moved in each.
const char* const kFormatNames[] = {"PNG sheet + JSON", "Godot 4 scene", "Godot 3 scene", "DragonBones"};
const char* const kFormatFilters[] = {"PNG files (*.png)|All files (*.*)", "Godot scenes (*.tscn)|All files (*.*)",
                                      "Godot scenes (*.tscn)|All files (*.*)",
                                      "DragonBones data (*.dbjson)|All files (*.*)"};

// The file to write, "" when the chooser was cancelled: the name offered
// is the document's with the format's extension, which a name typed
// without it gets too.
std::string choosesheetfile(SheetFormat format) {
  const std::string extension = sheetextension(format);
  std::string offered;
  if (!documentpath.empty()) {
    // The old extension goes with its dot: walk.dat has 8 characters, loses 3 + 1, and is offered
    // as walk.png for a PNG sheet.
    const std::string old = extensionof(documentpath);
    offered = (old.empty() ? documentpath : documentpath.substr(0, documentpath.size() - old.size() - 1)) + "." +
              extension;
  }
  popupped = true;
  // A document without a path has no name to offer, and the chooser gets null.
  MAS::FileSelect chooser("Export Sheet", offered.empty() ? nullptr : offered.c_str(),
                          kFormatFilters[static_cast<int>(format)], FA_ARCH);
  const char* chosen = chooser.Popup(dlg, MAS::KEEP, MAS::KEEP);
  // Lowered before the result is looked at, so a cancel clears it too.
  popupped = false;
  if (!chosen) return "";
  std::string path = chosen;
  // Another extension is kept and added to: walk.bmp chosen for a PNG sheet becomes walk.bmp.png.
  if (extensionof(path) != extension) path += "." + extension;
  return path;
}

}  // namespace

ExportSheetWindow::ExportSheetWindow() {
  SetTitle("Export sheet...");
  ClearFlag(MAS::W_RESIZABLE);
  const SheetChoices c = rememberedsheetchoices();

  framesbox.Setup(5, 5, 190, 150, 0, 0, "Frames");
  const std::string range = "Export range (" + std::to_string(exrange.start) + " to " +
                            std::to_string(exrange.finish) + ")";
  // The last argument sets the radio groups apart: 1 for the frames, 2 for the format, 3 for the
  // data's layout.
  rangeradio.Setup(12, 23, 176, 15, 0, 0, range.c_str(), 1);
  clipradio.Setup(12, 42, 176, 15, 0, 0, "One clip:", 1);
  cliplist.Setup(30, 60, 158, 68);
  allclipsradio.Setup(12, 133, 176, 15, 0, 0, "Every clip", 1);
  // Rows go in by the clips' order, because choices takes the selected row as a position in
  // extension.clips.
  for (const Clip& clip : extension.clips) cliplist.InsertItem(new MAS::ListItem(clip.name.c_str()));
  if (cliplist.Size() > 0) cliplist.SetSelection(0);

  formatbox.Setup(5, 160, 190, 95, 0, 0, "Format");
  for (int i = 0; i < 4; ++i) formatradios[i].Setup(12, 178 + 18 * i, 176, 15, 0, 0, kFormatNames[i], 2);

  sheetbox.Setup(200, 5, 195, 220, 0, 0, "Sheet");
  trimbox.Setup(207, 23, 180, 15, 0, 0, "Trim to the drawn pixels");
  paddinglabel.Setup(207, 48, 75, 15, 0, 0, "Padding:");
  // The limits of the three spin boxes are those rememberedsheetchoices reads its values with, so
  // a remembered value fits.
  paddingspin.Setup(290, 44, 70, 20, 0, 0, 0, kMaxPadding, c.padding, 1);
  extrudelabel.Setup(207, 73, 75, 15, 0, 0, "Extrude:");
  extrudespin.Setup(290, 69, 70, 20, 0, 0, 0, kMaxExtrude, c.extrude, 1);
  maxsizelabel.Setup(207, 98, 75, 15, 0, 0, "Max size:");
  maxsizespin.Setup(290, 94, 70, 20, 0, 0, 1, kMaxPageSize, c.maxsize, 1);
  potbox.Setup(207, 122, 180, 15, 0, 0, "Power of two pages");
  transparentbox.Setup(207, 142, 180, 15, 0, 0, "Transparent background");
  hashradio.Setup(207, 172, 180, 15, 0, 0, "Data: frames by name", 3);
  arrayradio.Setup(207, 192, 180, 15, 0, 0, "Data: frames listed", 3);

  exportbutton.Setup(220, 233, 80, 22, 0, 0, "Export...");
  cancelbutton.Setup(310, 233, 80, 22, 0, 0, "Cancel");

  MAS::Widget* order[] = {&framesbox,   &rangeradio,     &clipradio,      &cliplist,    &allclipsradio,
                          &formatbox,   &formatradios[0], &formatradios[1], &formatradios[2], &formatradios[3],
                          &sheetbox,    &trimbox,        &paddinglabel,   &paddingspin, &extrudelabel,
                          &extrudespin, &maxsizelabel,   &maxsizespin,    &potbox,      &transparentbox,
                          &hashradio,   &arrayradio,     &exportbutton,   &cancelbutton};
  for (MAS::Widget* w : order) Add(*w);
  SetDefault(&exportbutton);
  SetClientSize(400, 262);

  // Without clips there is only the range to export.
  const SheetFrames frames = extension.clips.empty() ? SheetFrames::RANGE : c.frames;
  (frames == SheetFrames::RANGE ? rangeradio : frames == SheetFrames::CLIP ? clipradio : allclipsradio).Select();
  if (extension.clips.empty()) {
    clipradio.Disable();
    allclipsradio.Disable();
  }
  formatradios[static_cast<int>(c.format)].Select();
  if (c.trim) trimbox.Select();
  if (c.pot) potbox.Select();
  if (c.transparent) transparentbox.Select();
  (c.array ? arrayradio : hashradio).Select();
  // Comes last, since it reads the radios selected just above.
  enablechoices();
}

SheetChoices ExportSheetWindow::choices() const {
  SheetChoices c;
  c.frames = clipradio.Selected() ? SheetFrames::CLIP : allclipsradio.Selected() ? SheetFrames::ALLCLIPS
                                                                                : SheetFrames::RANGE;
  const int clip = cliplist.Selection();
  // The name is filled in whichever frames are chosen; exportsheet uses it only for one clip.
  // Without a valid row it stays empty.
  if (clip >= 0 && clip < static_cast<int>(extension.clips.size())) c.clip = extension.clips[clip].name;
  for (int i = 0; i < 4; ++i)
    if (formatradios[i].Selected()) c.format = static_cast<SheetFormat>(i);
  c.trim = trimbox.Selected();
  // The sheet's values are read even while their controls are disabled, so they are remembered
  // through an export in another format.
  c.padding = static_cast<int>(paddingspin.GetPosition());
  c.extrude = static_cast<int>(extrudespin.GetPosition());
  c.maxsize = static_cast<int>(maxsizespin.GetPosition());
  c.pot = potbox.Selected();
  c.transparent = transparentbox.Selected();
  c.array = arrayradio.Selected();
  return c;
}

// The clip list follows "One clip:", and the sheet's options follow the PNG format, as exportsheet
// reads them for no other.
void ExportSheetWindow::enablechoices() {
  auto enable = [](MAS::Widget& w, bool on) {
    if (on) w.Enable();
    else w.Disable();
  };
  enable(cliplist, clipradio.Selected());
  const bool png = formatradios[static_cast<int>(SheetFormat::PNG)].Selected();
  // The casts give the braced list a single element type, which pointers to different widget
  // classes would not.
  for (MAS::Widget* w : {static_cast<MAS::Widget*>(&trimbox), static_cast<MAS::Widget*>(&paddingspin),
                         static_cast<MAS::Widget*>(&extrudespin), static_cast<MAS::Widget*>(&maxsizespin),
                         static_cast<MAS::Widget*>(&potbox), static_cast<MAS::Widget*>(&transparentbox),
                         static_cast<MAS::Widget*>(&hashradio), static_cast<MAS::Widget*>(&arrayradio)})
    enable(*w, png);
}

void ExportSheetWindow::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Window::HandleEvent(widget, msg, value, extra);
  if (msg != MAS::EV_ACTIVATE) return;
  // openexportsheetwindow takes a result of 1 as confirmed and any other as a cancel.
  if (&widget == &exportbutton) SetResult(1);
  if (&widget == &exportbutton || &widget == &cancelbutton) Close();
  else enablechoices();
}

void openexportsheetwindow() {
  // Declared outside the block so the choices outlive the window, which is destroyed before the
  // file chooser and the progress window open.
  SheetChoices choices;
  {
    ExportSheetWindow window;
    popupped = true;
    const bool confirmed = window.Popup(dlg, MAS::KEEP, MAS::KEEP) == 1;
    popupped = false;
    if (!confirmed) return;
    choices = window.choices();
  }
  // Remembered before the file is chosen, so a cancel in the chooser still keeps them for the next
  // time.
  remembersheetchoices(choices);
  const std::string path = choosesheetfile(choices.format);
  if (!path.empty()) exportsheet(choices, path);
}
