// The window of File > "Export sheet...": which frames (the export range,
// one clip, every clip), the format (a packed PNG sheet with JSON, a Godot
// 4 or Godot 3 scene, DragonBones) and the packed sheet's choices (trim,
// padding, extrude, the largest page, pages in powers of two, a transparent
// background or the canvas's colour, the data keyed or listed). It opens
// with the choices last confirmed; "Export..." keeps them in allegro.cfg,
// asks for the file with the kit's chooser and writes it
// (commands/export_sheet.h). Cancel, Escape and the close box change
// nothing.
#pragma once

#include "commands/export_sheet.h"
#include "kit/button.h"
#include "kit/check_box.h"
#include "kit/group_box.h"
#include "kit/label.h"
#include "kit/list_box.h"
#include "kit/radio_button.h"
#include "kit/spin_box.h"
#include "kit/window.h"

class ExportSheetWindow : public MAS::Window {
 public:
  ExportSheetWindow();
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;

  // What the controls hold.
  SheetChoices choices() const;

  MAS::GroupBox framesbox;
  MAS::RadioButton rangeradio;
  MAS::RadioButton clipradio;
  MAS::ListBox cliplist;
  MAS::RadioButton allclipsradio;
  MAS::GroupBox formatbox;
  MAS::RadioButton formatradios[4];  // by SheetFormat
  MAS::GroupBox sheetbox;
  MAS::CheckBox trimbox;
  MAS::Label paddinglabel;
  MAS::SpinBox paddingspin;
  MAS::Label extrudelabel;
  MAS::SpinBox extrudespin;
  MAS::Label maxsizelabel;
  MAS::SpinBox maxsizespin;
  MAS::CheckBox potbox;
  MAS::CheckBox transparentbox;
  MAS::RadioButton hashradio;
  MAS::RadioButton arrayradio;
  MAS::Button exportbutton;
  MAS::Button cancelbutton;

 private:
  // The clip list serves the one-clip choice, the sheet's choices the PNG
  // format.
  void enablechoices();
};

// Pops the window up over the main one.
void openexportsheetwindow();
