#include "kit/settings.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>

#include "kit/headless.h"
#include "kit/install.h"

namespace {

namespace fs = std::filesystem;
using MAS::Settings;

auto Fields(const Settings& s) {
  return std::make_tuple(s.screen_width, s.screen_height, s.color_depth, s.fullscreen, s.logic_fps, s.skin);
}

// Installs the kit on the headless driver from a configuration file in a
// fresh folder, so that a test can look at the file after the kit exits.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kit-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ / "allegro.cfg";
    MAS::UseDriver(&driver_);
  }
  void TearDown() override {
    MAS::UseDriver(nullptr);
    fs::remove_all(dir_);
  }

  void WriteConfig(const std::string& body) { std::ofstream(path_) << body; }

  void Install() {
    MAS::Error e = MAS::InstallMASkinG(path_.c_str());
    ASSERT_FALSE(e) << e.GetDescription();
  }

  // What the file now says for `key` in the [section]; "(missing)" when the
  // key is not there. Reads with Allegro itself, as the kit does.
  std::string Written(const char* section, const char* key) {
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_config_file(path_.c_str());
    std::string value = get_config_string(section, key, "(missing)");
    allegro_exit();
    return value;
  }

  fs::path dir_;
  fs::path path_;
  MAS::HeadlessDriver driver_;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaultsAndIsCreatedAtExit) {
  Install();
  EXPECT_EQ(Fields(MAS::CurrentSettings()), Fields(Settings{640, 480, 16, true, 50, "default"}));
  MAS::ExitMASkinG();

  ASSERT_TRUE(fs::exists(path_));
  EXPECT_EQ(Written("kit", "screen_width"), "640");
  EXPECT_EQ(Written("kit", "screen_height"), "480");
  EXPECT_EQ(Written("kit", "color_depth"), "16");
  EXPECT_EQ(Written("kit", "fullscreen"), "1");
  EXPECT_EQ(Written("kit", "logic_fps"), "50");
  EXPECT_EQ(Written("kit", "skin"), "default");
}

TEST_F(SettingsTest, KeysPresentAreReadAndMissingOnesDefault) {
  const struct {
    const char* config;
    Settings expected;
  } cases[] = {
      {"[kit]\nscreen_width = 800\ncolor_depth = 32\n", {800, 480, 32, true, 50, "default"}},
      {"[kit]\nscreen_height = 600\nfullscreen = 0\nlogic_fps = 100\n", {640, 600, 16, false, 100, "default"}},
      {"[kit]\nlogic_fps = 0\n", {640, 480, 16, true, 1, "default"}},
      {"[other]\nscreen_width = 800\nfullscreen = 0\n", {640, 480, 16, true, 50, "default"}},
      {"", {640, 480, 16, true, 50, "default"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    WriteConfig(c.config);
    Install();
    EXPECT_EQ(Fields(MAS::CurrentSettings()), Fields(c.expected));
    MAS::ExitMASkinG();
  }
}

TEST_F(SettingsTest, ExitWritesChangesBackAndKeepsTheRestOfTheFile) {
  WriteConfig("[sound]\nvolume = 7\n\n[kit]\nscreen_width = 800\nuser_key = kept\n");
  Install();
  MAS::CurrentSettings().logic_fps = 30;
  MAS::ExitMASkinG();

  EXPECT_EQ(Written("sound", "volume"), "7");
  EXPECT_EQ(Written("kit", "user_key"), "kept");
  EXPECT_EQ(Written("kit", "screen_width"), "800");
  EXPECT_EQ(Written("kit", "logic_fps"), "30");
  EXPECT_EQ(Written("kit", "fullscreen"), "1");
}

}  // namespace
