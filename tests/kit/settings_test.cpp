/*
 * Follows the kit's settings from the configuration file into CurrentSettings() and back. Install
 * reads path_, ExitMASkinG writes the settings out, and Written then reads single keys from the
 * result. Written starts and exits Allegro itself, so it is called only once the kit has exited.
 * Each test has a folder of its own, with no file in it until WriteConfig or the kit makes one.
 */
#include "kit/settings.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>

#include "kit/headless.h"
#include "kit/install.h"

namespace {

namespace fs = std::filesystem;
using MAS::Settings;

// Makes two Settings comparable with ==. A field added to Settings must be added here too, or
// these tests will not notice it.
auto Fields(const Settings& s) {
  return std::make_tuple(s.screen_width, s.screen_height, s.color_depth, s.fullscreen, s.logic_fps, s.skin, s.scale);
}

// Installs the kit on the headless driver from a configuration file in a
// fresh folder, so that a test can look at the file after the kit exits.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's.
    char pattern[] = "/tmp/kit-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ / "allegro.cfg";
    MAS::UseDriver(&driver_);
  }
  void TearDown() override {
    // driver_ goes with the fixture, so the kit must not keep pointing at it.
    MAS::UseDriver(nullptr);
    fs::remove_all(dir_);
  }

  // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
  // text is on disk before Install reads it.
  void WriteConfig(const std::string& body) { std::ofstream(path_) << body; }

  void Install() {
    MAS::Error e = MAS::InstallMASkinG(path_.c_str());
    ASSERT_FALSE(e) << e.GetDescription();
  }

  // What the file now says for `key` in the [section]; "(missing)" when the
  // key is not there. Reads with Allegro itself, as the kit does.
  std::string Written(const char* section, const char* key) {
    // SYSTEM_NONE is enough for the configuration routines and needs no display.
    install_allegro(SYSTEM_NONE, &errno, atexit);
    set_config_file(path_.c_str());
    // Copied into a string before allegro_exit, since the text returned belongs to Allegro's
    // configuration.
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
  // The scale is not listed, so it takes the default Settings gives it.
  EXPECT_EQ(Fields(MAS::CurrentSettings()), Fields(Settings{640, 480, 16, true, 50, "default"}));
  MAS::ExitMASkinG();

  ASSERT_TRUE(fs::exists(path_));
  EXPECT_EQ(Written("kit", "screen_width"), "640");
  EXPECT_EQ(Written("kit", "screen_height"), "480");
  EXPECT_EQ(Written("kit", "color_depth"), "16");
  EXPECT_EQ(Written("kit", "fullscreen"), "1");
  EXPECT_EQ(Written("kit", "logic_fps"), "50");
  EXPECT_EQ(Written("kit", "skin"), "default");
  EXPECT_EQ(Written("kit", "scale"), "auto");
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
      {"[kit]\nscale = 3\n", {640, 480, 16, true, 50, "default", 3}},
      {"[kit]\nscale = 1\n", {640, 480, 16, true, 50, "default", 1}},
      {"[kit]\nscale = auto\n", {640, 480, 16, true, 50, "default", MAS::kAutoScale}},
      {"[kit]\nscale = 4\n", {640, 480, 16, true, 50, "default", MAS::kAutoScale}},
      {"[kit]\nscale = 0\n", {640, 480, 16, true, 50, "default", MAS::kAutoScale}},
      {"[kit]\nscale = 2x\n", {640, 480, 16, true, 50, "default", MAS::kAutoScale}},
      {"", {640, 480, 16, true, 50, "default"}},
  };
  // The cases also cover values out of range: logic_fps 0 is raised to 1, and a scale of 0, 4 or
  // "2x" falls back to automatic. Each exit rewrites the file, and the next WriteConfig replaces
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.config);
    WriteConfig(c.config);
    Install();
    EXPECT_EQ(Fields(MAS::CurrentSettings()), Fields(c.expected));
    MAS::ExitMASkinG();
  }
}

TEST_F(SettingsTest, ExitWritesChangesBackAndKeepsTheRestOfTheFile) {
  // Neither [sound] nor user_key is the kit's own, so both must outlive the rewrite; logic_fps is
  // absent and has to be added.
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

// The window's factor is kept as soon as it is chosen, not only at exit,
// and "auto" is written back as the word.
TEST_F(SettingsTest, WindowScaleChosenIsWrittenAtOnce) {
  WriteConfig("[kit]\nscale = auto\n");
  Install();
  ASSERT_FALSE(MAS::SetWindowScale(2));
  EXPECT_EQ(MAS::WindowScale(), 2);
  // Read as plain text, not through Written, because the kit is still running and Written would
  // exit Allegro beneath it.
  std::ifstream file(path_);
  std::string contents((std::istreambuf_iterator<char>(file)), {});
  // The newline is part of the match, so that a value such as 20 would not pass for 2.
  EXPECT_NE(contents.find("scale = 2\n"), std::string::npos) << contents;
  ASSERT_FALSE(MAS::SetWindowScale(MAS::kAutoScale));
  MAS::ExitMASkinG();
  EXPECT_EQ(Written("kit", "scale"), "auto");
}

}  // namespace
