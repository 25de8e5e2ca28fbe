// Every widget at sizes no layout should give it, from nothing to far larger
// than any bitmap: drawn, clicked, dragged, scrolled and keyed, it must
// neither divide by zero nor overflow (the sanitized build checks the
// latter) nor write outside a bitmap.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/button.h"
#include "kit/check_box.h"
#include "kit/clear_screen.h"
#include "kit/dialog.h"
#include "kit/edit_box.h"
#include "kit/group_box.h"
#include "kit/label.h"
#include "kit/list_box.h"
#include "kit/list_box_ex.h"
#include "kit/menu.h"
#include "kit/panel.h"
#include "kit/radio_button.h"
#include "kit/scroller.h"
#include "kit/slider.h"
#include "kit/spin_box.h"
#include "kit_session.h"

namespace {

using MAS::Widget;

struct Size {
  int w, h;
};

// Holds a factory instead of a widget, so that every size starts with a fresh one, untouched by
// the input of the size before. The name appears in the trace of a failure.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<Widget>(Size)> make;
};

// For widgets that need nothing beyond a place and a size; the others have factories of their own
// that add text, ranges or items.
template <class W>
std::unique_ptr<Widget> Plain(Size s) {
  auto w = std::make_unique<W>();
  w->Setup(10, 10, s.w, s.h);
  return w;
}

// Fifty rows of 300 characters under a column 60 wide: the text is far wider than its column, and
// the rows outnumber what a small list can show.
std::unique_ptr<Widget> FullList(Size s) {
  auto list = std::make_unique<MAS::ListBoxEx>();
  list->Setup(10, 10, s.w, s.h);
  list->AddColumn("Name", 60);
  for (int i = 0; i < 50; ++i) list->InsertItem(new MAS::ListItem(std::string(300, 'x').c_str()));
  return list;
}

// Rows are counted in the hundred thousands here, so the height of all of them together runs to
// far more pixels than a screen has.
std::unique_ptr<Widget> LongList(Size s) {
  auto list = std::make_unique<MAS::ListBox>();
  list->Setup(10, 10, s.w, s.h);
  for (int i = 0; i < 100000; ++i) list->InsertItem(new MAS::ListItem("x"));
  // The last of the 100000 items, so the keys and the wheel begin at the end of the list.
  list->SetSelection(99999);
  return list;
}

const Kind kKinds[] = {
    {"Widget", Plain<Widget>},
    {"ClearScreen", Plain<MAS::ClearScreen>},
    {"Panel", Plain<MAS::Panel>},
    {"Button",
     [](Size s) {
       auto b = std::make_unique<MAS::Button>();
       b->Setup(10, 10, s.w, s.h, 0, 0, "A caption far longer than any button");
       return std::unique_ptr<Widget>(std::move(b));
     }},
    {"CheckBox",
     [](Size s) {
       auto b = std::make_unique<MAS::CheckBox>();
       b->Setup(10, 10, s.w, s.h, 0, 0, "Check");
       return std::unique_ptr<Widget>(std::move(b));
     }},
    {"RadioButton",
     [](Size s) {
       auto b = std::make_unique<MAS::RadioButton>();
       b->Setup(10, 10, s.w, s.h, 0, 0, "Radio", 1);
       return std::unique_ptr<Widget>(std::move(b));
     }},
    {"GroupBox",
     [](Size s) {
       auto g = std::make_unique<MAS::GroupBox>();
       g->Setup(10, 10, s.w, s.h, 0, 0, "Group");
       return std::unique_ptr<Widget>(std::move(g));
     }},
    {"Label",
     [](Size s) {
       auto l = std::make_unique<MAS::Label>();
       l->Setup(10, 10, s.w, s.h, 0, 0, "Label");
       return std::unique_ptr<Widget>(std::move(l));
     }},
    {"EditBox",
     [](Size s) {
       auto e = std::make_unique<MAS::EditBox>();
       // 400 letters are wider than the 300-pixel size, so the text has to scroll or be cut off.
       e->Setup(10, 10, s.w, s.h, 0, 0, std::string(400, 'w').c_str());
       return std::unique_ptr<Widget>(std::move(e));
     }},
    {"Scroller",
     [](Size s) {
       auto sc = std::make_unique<MAS::Scroller>();
       // Large enough to overflow careless arithmetic: position 500000 times a length of 1000000
       // is 5e11, while a 32-bit int ends near 2.1e9.
       sc->Setup(10, 10, s.w, s.h, 0, 0, 1000000, 3, 500000);
       return std::unique_ptr<Widget>(std::move(sc));
     }},
    {"Slider",
     [](Size s) {
       auto sl = std::make_unique<MAS::Slider>();
       // The span from -1e9 to 1e9 is 2e9, which just fits a 32-bit int; multiplied by two or more
       // it no longer does.
       sl->Setup(10, 10, s.w, s.h, 0, 0, -1e9, 1e9, 0);
       return std::unique_ptr<Widget>(std::move(sl));
     }},
    {"SpinBox",
     [](Size s) {
       auto sp = std::make_unique<MAS::SpinBox>();
       // Numbers no integer type can hold, and 1e25 + 0.001 is still 1e25 in a double, so adding
       // so small an amount changes nothing.
       sp->Setup(10, 10, s.w, s.h, 0, 0, -1e30, 1e30, 1e25, 0.001);
       return std::unique_ptr<Widget>(std::move(sp));
     }},
    {"ListBox", FullList},
    {"LongListBox", LongList},
    {"Menu",
     [](Size s) {
       auto m = std::make_unique<MAS::Menu>();
       m->Setup(10, 10, s.w, s.h);
       m->Add("File", 1);
       return std::unique_ptr<Widget>(std::move(m));
     }},
};

// Nothing at all, a single pixel, strips two pixels thin, and a million pixels in one direction or
// both.
const Size kSizes[] = {{0, 0}, {1, 1}, {2, 300}, {300, 2}, {1000000, 1000000}, {1, 1000000}, {1000000, 1}};

class SizesTest : public KitSession {};

TEST_F(SizesTest, ABitmapTooLargeForAllegroIsNotCreated) {
  // An empty bitmap counts as made, a negative width does not. 40000 x 40000 is 1.6e9 pixels,
  // which at two bytes each already exceeds a 32-bit int.
  const struct {
    int w, h;
    bool made;
  } cases[] = {{0, 0, true}, {100, 0, true}, {-1, 10, false}, {1000, 1000, true}, {40000, 40000, false},
               {1000000, 1000000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    MAS::Bitmap b(c.w, c.h);
    EXPECT_EQ(static_cast<bool>(b), c.made);
  }
}

TEST_F(SizesTest, EveryWidgetSurvivesDegenerateSizes) {
  for (const Kind& kind : kKinds) {
    for (Size size : kSizes) {
      SCOPED_TRACE(testing::Message() << kind.name << " " << size.w << "x" << size.h);
      MAS::Dialog dialog;
      std::unique_ptr<Widget> widget = kind.make(size);
      dialog.Add(*widget);
      // A widget of no size cannot be clicked, so it is given the focus directly for the keys to
      // reach it.
      dialog.SetFocus(widget.get());
      script().Wait(1);
      // The widget starts at 10, 10. The second point is inside a strip two pixels thin but
      // outside a single pixel; the next two lie just beside the strips, and the last is the far
      // corner of a 640 x 480 screen.
      for (MAS::Point p : {MAS::Point{10, 10}, MAS::Point{11, 11}, MAS::Point{12, 300}, MAS::Point{300, 12},
                           MAS::Point{639, 479}}) {
        // Thirty ticks let whatever the click set going run and be drawn before the next click.
        script().Click(p.x, p.y).Wait(30);
      }
      // Out of the widget and back across it, then the wheel both ways, so that both ends of a
      // range are pushed against.
      script().Drag(11, 11, 639, 479).Drag(639, 479, 0, 0).Move(12, 12).Wheel(-5).Wheel(10);
      for (int scancode : {KEY_UP, KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_HOME, KEY_END, KEY_LEFT, KEY_RIGHT}) {
        script().Key(scancode);
      }
      // The Close comes last, so the loop ends even when no key has closed the dialog.
      script().Type("1234567890").Key(KEY_ENTER, '\r').Key(KEY_ESC).Call([&] { dialog.Close(); });
      dialog.Execute();
      // Getting this far is most of the test: a division by zero or a bad write would have stopped
      // it inside Execute.
      EXPECT_FALSE(dialog.Running());
    }
  }
}

}  // namespace
