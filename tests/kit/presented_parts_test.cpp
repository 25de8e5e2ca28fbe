// What the loop tells a driver has changed. The real driver sends only
// those parts of the screen to its window (magnified, they are many
// pixels), so a part left out stays stale on the user's screen. Here a
// driver keeps a copy of the screen the same way, and after every present
// the copy must equal the composed screen, through hovering, clicks, a list
// scrolled, menus and a submenu opened and closed, a popup over the window,
// a widget hidden and the cursor's shape changing.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "kit/button.h"
#include "kit/check_box.h"
#include "kit/clear_screen.h"
#include "kit/dialog.h"
#include "kit/edit_box.h"
#include "kit/headless.h"
#include "kit/install.h"
#include "kit/list_box.h"
#include "kit/list_item.h"
#include "kit/menu.h"
#include "kit/message_box.h"
#include "kit_session.h"

namespace {

class PartsCopyingDriver : public MAS::HeadlessDriver {
 public:
  void Uninstall() override {
    if (copy_) destroy_bitmap(copy_);
    copy_ = nullptr;
    HeadlessDriver::Uninstall();
  }

  void Present(BITMAP* composed, const std::vector<MAS::Rect>& changed, int cursor) override {
    HeadlessDriver::Present(composed, changed, cursor);
    if (!copy_) {
      copy_ = create_bitmap(composed->w, composed->h);
      clear_to_color(copy_, makecol(0, 0, 0));
    }
    for (const MAS::Rect& r : changed) blit(composed, copy_, r.x, r.y, r.x, r.y, r.w, r.h);
    ++presents;
    if (!SameRows(composed)) ++stale_presents;
  }

  int presents = 0;
  int stale_presents = 0;

 private:
  // Compared row by row as stored: both are 32-bit memory bitmaps.
  bool SameRows(BITMAP* composed) const {
    const std::size_t bytes = static_cast<std::size_t>(composed->w) * sizeof(uint32_t);
    for (int y = 0; y < composed->h; ++y)
      if (std::memcmp(composed->line[y], copy_->line[y], bytes) != 0) return false;
    return true;
  }

  BITMAP* copy_ = nullptr;
};

class Window : public MAS::Dialog {
 public:
  Window() {
    Add(desktop);
    button.Setup(20, 48, 110, 24, 0, 0, "Pop up");
    Add(button);
    check_box.Setup(20, 80, 110, 20, 0, 0, "Check box");
    Add(check_box);
    edit_box.Setup(20, 130, 230, 22, 0, 0, "Edit me");
    Add(edit_box);
    list_box.Setup(280, 48, 150, 130);
    for (int i = 0; i < 30; ++i) list_box.InsertItem(new MAS::ListItem(("entry " + std::to_string(i)).c_str()));
    Add(list_box);
    file_menu.Add("New", 1);
    file_menu.Add("Recent", recent_menu);
    recent_menu.Add("one.spf", 2);
    menu.Setup(0, 0, 0, 0);
    menu.Add("File", file_menu);
    Add(menu);
  }

  void HandleEvent(MAS::Widget& widget, int msg, int value, int extra) override {
    MAS::Dialog::HandleEvent(widget, msg, value, extra);
    if (&widget == &button && msg == MAS::EV_ACTIVATE) {
      MAS::MessageBox box("Popup", "Over the window", nullptr, nullptr, "OK");
      box.Popup(this);
    }
  }

  MAS::ClearScreen desktop;
  MAS::Button button;
  MAS::CheckBox check_box;
  MAS::EditBox edit_box;
  MAS::ListBox list_box;
  MAS::Menu menu, file_menu, recent_menu;
};

class PresentedPartsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    config_path_ = KitConfig::Write();
    MAS::UseDriver(&driver_);
    MAS::Error e = MAS::InstallMASkinG(config_path_.c_str());
    ASSERT_FALSE(e) << e.GetDescription();
  }
  void TearDown() override {
    MAS::ExitMASkinG();
    MAS::UseDriver(nullptr);
    std::remove(config_path_.c_str());
  }

  // KitSession's configuration, reached through a subclass.
  struct KitConfig : KitSession {
    static std::string Write() { return WriteConfig(DefaultConfig()); }
  };

  PartsCopyingDriver driver_;
  std::string config_path_;
};

TEST_F(PresentedPartsTest, EveryChangeOfTheScreenIsAmongThePartsPresented) {
  Window window;
  MAS::Script& s = driver_.script();
  s.Move(60, 60).Move(300, 100).Move(60, 90).Click(60, 90);  // hover, then tick the check box
  s.Move(350, 100).Wheel(-3).Click(320, 120);                // scroll the list and pick an entry
  s.Click(60, 140).Type("abc").Key(KEY_BACKSPACE);           // the caret and the text
  s.Click(20, 8).Move(40, 40).Wait(2).Key(KEY_ESC).Key(KEY_ESC);  // File, hovering Recent's submenu
  s.Click(60, 60).Wait(2).Move(320, 240).Wait(2).Key(KEY_ENTER);  // the popup comes and goes
  s.Call([&] { window.check_box.Hide(); }).Wait(2).Call([&] { window.list_box.Hide(); }).Wait(2);
  s.Move(80, 300).Call([&] { window.Close(); });
  window.Execute();
  EXPECT_GT(driver_.presents, 20);
  EXPECT_EQ(driver_.stale_presents, 0);
}

}  // namespace
