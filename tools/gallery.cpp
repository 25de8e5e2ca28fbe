// The kit's widgets side by side, one of each kind, on the default skin: a
// place to look at the skin, and the program the real-window tests drive.
//
//   kit_gallery [--trace] [config]
//
// reads its settings from `config` (default "allegro.cfg" in the working
// directory). With --trace it prints each widget's name and rectangle on
// the screen before it starts, and every event a widget reports, one line
// each, so that a test can find what to click and see what it did.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/dialog.h"
#include "kit/edit_box.h"
#include "kit/install.h"
#include "kit/scroller.h"
#include "kit/slider.h"
#include "kit/spin_box.h"

namespace {

class Gallery : public MAS::Dialog {
 public:
  explicit Gallery(bool trace) : trace_(trace) {}

  // Adds a widget under the name the trace gives it.
  void Show(const char* name, MAS::Widget& widget, int x, int y, int w, int h) {
    widget.Shape(x, y, w, h);
    Add(widget);
    names_.push_back(name);
    if (trace_) std::printf("widget %s %d %d %d %d\n", name, x, y, w, h);
  }

  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override {
    MAS::Dialog::HandleEvent(widget, msg, value, extra);
    if (trace_) {
      std::printf("event %s %d %d\n", NameOf(widget), msg, value);
      std::fflush(stdout);
    }
  }

 private:
  const char* NameOf(const MAS::Widget& widget) const {
    for (size_t i = 0; i < Children().size(); ++i)
      if (Children()[i] == &widget) return names_[i].c_str();
    return "?";
  }

  bool trace_;
  std::vector<std::string> names_;  // in the order of Children()
};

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
    MAS::EditBox edit_box;
    edit_box.Setup(0, 0, 0, 0, 0, 0, "Edit me");
    gallery.Show("editbox", edit_box, 20, 20, 150, 20);
    MAS::SpinBox spin_box;
    spin_box.Setup(0, 0, 0, 0, 0, 0, -999999, 999999, 0, 1);
    gallery.Show("spinbox", spin_box, 20, 50, 65, 20);
    MAS::Scroller scroller;
    scroller.Setup(0, 0, 0, 0, 0, 0, 256, 1, 0);
    gallery.Show("scroller", scroller, 20, 80, 200, 10);
    MAS::Slider slider;
    slider.Setup(0, 0, 0, 0, 0, 0, 0, 255, 0);
    gallery.Show("slider", slider, 20, 100, 90, 10);
    std::fflush(stdout);
    gallery.Execute();
  }
  MAS::ExitMASkinG();
  return 0;
}
