// The kit's widgets side by side, one of each kind, on the default skin: a
// place to look at the skin, and the program the real-window tests drive.
//
//   kit_gallery [--trace] [config]
//
// reads its settings from `config` (default "allegro.cfg" in the working
// directory). With --trace it prints, one line each, every widget's name and
// rectangle before the loop starts ("widget NAME X Y W H"), every event a
// widget reports ("event NAME MSG VALUE"), the text of an activated widget
// ("text NAME TEXT") and what each popup returned ("result NAME VALUE"), so
// that a test can find what to click and see what the click did.
//
// A new kind of widget takes a member, a few lines in the constructor that
// set it up and Show() it, and, for a popup, a button and a line in
// HandleEvent.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "kit/button.h"
#include "kit/check_box.h"
#include "kit/clear_screen.h"
#include "kit/color_select.h"
#include "kit/dialog.h"
#include "kit/edit_box.h"
#include "kit/file_select.h"
#include "kit/group_box.h"
#include "kit/install.h"
#include "kit/label.h"
#include "kit/list_box.h"
#include "kit/list_box_ex.h"
#include "kit/menu.h"
#include "kit/message_box.h"
#include "kit/panel.h"
#include "kit/radio_button.h"
#include "kit/scroller.h"
#include "kit/slider.h"
#include "kit/spin_box.h"
#include "kit/window.h"

namespace {

const char* const kNumbers[] = {"One", "Two",   "Three", "Four",   "Five",  "Six",
                                "Seven", "Eight", "Nine",  "Ten", "Eleven", "Twelve"};

class Gallery : public MAS::Dialog {
 public:
  explicit Gallery(bool trace);
  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override;

 private:
  // Adds a set-up widget under the name the trace gives it.
  void Show(const char* name, MAS::Widget& widget);
  // A label naming the widget below it.
  void Caption(int x, int y, const char* text);
  void PopupButton(MAS::Button& button, const char* name, int x, const char* text);
  void Trace(const char* format, ...);

  void PopupWindow();
  void PopupMessageBox();
  void PopupFileSelect();
  void PopupColorSelect();

  bool trace_;
  std::map<const MAS::Widget*, std::string> names_;
  std::deque<MAS::Label> captions_;

  MAS::ClearScreen desktop_;
  MAS::Menu menu_, file_menu_, recent_menu_, view_menu_;
  MAS::Button button_;
  MAS::Button disabled_button_;
  MAS::CheckBox check_box_;
  MAS::EditBox edit_box_;
  MAS::SpinBox spin_box_;
  MAS::Slider slider_;
  MAS::Slider vertical_slider_;
  MAS::Scroller scroller_;
  MAS::ListBox list_box_;
  MAS::ListBoxEx list_box_ex_;
  MAS::GroupBox group_box_;
  MAS::RadioButton radio_buttons_[3];
  MAS::Panel panel_;
  MAS::Label panel_text_;

  MAS::Button window_button_;
  MAS::Button message_box_button_;
  MAS::Button file_select_button_;
  MAS::Button color_select_button_;

  MAS::Window window_;
  MAS::Label window_text_;
  MAS::Button window_close_;
};

Gallery::Gallery(bool trace) : trace_(trace) {
  Add(desktop_);

  Caption(20, 30, "Buttons");
  button_.Setup(20, 48, 110, 24, 0, 0, "Press me");
  Show("button", button_);
  disabled_button_.Setup(140, 48, 110, 24, 0, D_DISABLED, "Disabled");
  Show("disabled_button", disabled_button_);
  check_box_.Setup(20, 80, 110, 20, 0, 0, "Check box");
  Show("checkbox", check_box_);

  Caption(20, 112, "Edit box");
  edit_box_.Setup(20, 130, 230, 22, 0, 0, "Edit me");
  Show("editbox", edit_box_);

  Caption(20, 162, "Spin box");
  spin_box_.Setup(20, 180, 90, 22, 0, 0, -999999, 999999, 0, 1);
  Show("spinbox", spin_box_);

  Caption(20, 212, "Slider");
  slider_.Setup(20, 230, 180, 20, 0, 0, 0, 255, 0);
  Show("slider", slider_);
  vertical_slider_.Setup(230, 180, 20, 110, 0, 0, 0, 10, 3);
  Show("vertical_slider", vertical_slider_);

  Caption(20, 260, "Scroller");
  scroller_.Setup(20, 278, 180, 14, 0, 0, 256, 1, 0);
  Show("scroller", scroller_);

  Caption(280, 30, "List box");
  list_box_.Setup(280, 48, 150, 130);
  for (const char* number : kNumbers) list_box_.InsertItem(new MAS::ListItem(number));
  Show("list_box", list_box_);

  Caption(450, 30, "List box with columns");
  list_box_ex_.Setup(450, 48, 170, 130);
  list_box_ex_.AddColumn("Name", 90);
  list_box_ex_.AddColumn("Letters", 60);
  for (const char* number : kNumbers) {
    auto* item = new MAS::ListItem(number);
    item->SetText(std::to_string(std::strlen(number)).c_str(), 1);
    list_box_ex_.InsertItem(item);
  }
  Show("list_box_ex", list_box_ex_);

  group_box_.Setup(280, 196, 150, 96, 0, 0, "Group box");
  Show("group_box", group_box_);
  const char* const choices[] = {"First choice", "Second choice", "Third choice"};
  for (int i = 0; i < 3; ++i) {
    radio_buttons_[i].Setup(292, 218 + 22 * i, 130, 20, 0, i == 0 ? D_SELECTED : 0, choices[i], 1);
    Show(("radio" + std::to_string(i + 1)).c_str(), radio_buttons_[i]);
  }

  panel_.Setup(450, 196, 170, 96);
  panel_.SetBitmap("PANEL_GROOVE");
  Show("panel", panel_);
  panel_text_.Setup(466, 236, 0, 0, 0, 0, "A panel");
  Add(panel_text_);

  Caption(20, 400, "Popups");
  PopupButton(window_button_, "window_button", 20, "Window");
  PopupButton(message_box_button_, "message_box_button", 170, "Message box");
  PopupButton(file_select_button_, "file_select_button", 320, "File selector");
  PopupButton(color_select_button_, "color_select_button", 470, "Colour selector");

  // Added last, so that its dropdowns lie over every other widget.
  file_menu_.Add("New", 1);
  file_menu_.Add("Open", 2);
  recent_menu_.Add("one.spf", 3);
  recent_menu_.Add("two.spf", 4);
  file_menu_.Add("Recent", recent_menu_);
  view_menu_.Add("Grid", 5);
  view_menu_.Add("Onion skin", 6);
  view_menu_.Check(0);
  menu_.Setup(0, 0, 0, 0);
  menu_.Add("File", file_menu_);
  menu_.Add("View", view_menu_);
  Show("menu", menu_);

  window_.SetTitle("A window");
  window_.SetClientSize(240, 90);
  window_text_.Setup(10, 10, 0, 0, 0, 0, "Drag the title bar or the corner.");
  window_.Add(window_text_);
  window_close_.Setup(10, 50, 80, 24, 0, D_EXIT, "Close");
  window_.Add(window_close_);
}

void Gallery::Show(const char* name, MAS::Widget& widget) {
  Add(widget);
  names_[&widget] = name;
  Trace("widget %s %d %d %d %d", name, widget.x(), widget.y(), widget.w(), widget.h());
}

void Gallery::Caption(int x, int y, const char* text) {
  captions_.emplace_back();
  captions_.back().Setup(x, y, 0, 0, 0, 0, text);
  Add(captions_.back());
}

void Gallery::PopupButton(MAS::Button& button, const char* name, int x, const char* text) {
  button.Setup(x, 418, 140, 26, 0, 0, text);
  Show(name, button);
}

void Gallery::Trace(const char* format, ...) {
  if (!trace_) return;
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
  std::printf("\n");
  std::fflush(stdout);
}

void Gallery::HandleEvent(MAS::Widget& widget, int msg, int value, int extra) {
  MAS::Dialog::HandleEvent(widget, msg, value, extra);
  auto name = names_.find(&widget);
  if (name == names_.end()) return;
  Trace("event %s %d %d", name->second.c_str(), msg, value);
  if (msg != MAS::EV_ACTIVATE) return;
  Trace("text %s %s", name->second.c_str(), widget.GetText());
  if (&widget == &window_button_) PopupWindow();
  if (&widget == &message_box_button_) PopupMessageBox();
  if (&widget == &file_select_button_) PopupFileSelect();
  if (&widget == &color_select_button_) PopupColorSelect();
}

void Gallery::PopupWindow() { Trace("result window %d", window_.Popup(this)); }

void Gallery::PopupMessageBox() {
  MAS::MessageBox box("Message box", "Up to three lines of text,", "and up to three buttons.", nullptr, "Yes",
                      "No", "Cancel");
  Trace("result message_box %d", box.Popup(this));
}

void Gallery::PopupFileSelect() {
  MAS::FileSelect select("File selector", nullptr, "All bitmaps (*.bmp;*.pcx;*.tga)|All files (*.*)", 0);
  const char* path = select.Popup(this);
  Trace("result file_select %s", path ? path : "(cancelled)");
}

void Gallery::PopupColorSelect() {
  MAS::ColorSelect select("Colour selector", MAS::Color(52, 101, 164));
  MAS::Color color = select.Popup(this);
  if (color)
    Trace("result color_select %d,%d,%d", color.r(), color.g(), color.b());
  else
    Trace("result color_select (cancelled)");
}

}  // namespace

int main(int argc, char** argv) {
  bool trace = false;
  const char* config = "allegro.cfg";
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--trace") == 0) trace = true;
    else config = argv[i];
  }
  if (MAS::Error e = MAS::InstallMASkinG(config)) e.Report();
  MAS::SetWindowTitle("Kit gallery");
  {
    Gallery gallery(trace);
    gallery.Execute();
  }
  MAS::ExitMASkinG();
  return 0;
}
