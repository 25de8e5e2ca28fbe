/*
 * Brings the kit up before a test and down after it, with a configuration file of the test's own;
 * a path the fixture's constructor has set wins over the default one.
 */
#include "kit_session.h"

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "kit/install.h"

std::string KitSession::WriteConfig(const std::string& body) {
  char path[] = "/tmp/kit-test-XXXXXX.cfg";
  // mkstemps fills in the X's inside path itself, so it must be a writable array; 4 is the length
  // of ".cfg".
  int fd = mkstemps(path, 4);
  close(fd);
  std::ofstream(path) << body;
  return path;
}

std::string KitSession::DefaultConfig() {
  return "[kit]\nscreen_width = 640\nscreen_height = 480\ncolor_depth = 32\nfullscreen = 0\nskin = " CUTOUT_SOURCE_DIR
         "/skins/default\n";
}

void KitSession::SetUp() {
  if (config_path_.empty()) config_path_ = WriteConfig(DefaultConfig());
  MAS::UseDriver(&driver_);
  MAS::Error e = MAS::InstallMASkinG(config_path_.c_str());
  ASSERT_FALSE(e) << e.GetDescription();
}

void KitSession::TearDown() {
  MAS::ExitMASkinG();
  // The driver is a member of this fixture, so the kit must let go of the pointer before the
  // fixture dies.
  MAS::UseDriver(nullptr);
  std::remove(config_path_.c_str());
}

int KitSession::ShownR(int x, int y) const { return getr32(getpixel(driver_.Shown(), x, y)); }
int KitSession::ShownG(int x, int y) const { return getg32(getpixel(driver_.Shown(), x, y)); }
int KitSession::ShownB(int x, int y) const { return getb32(getpixel(driver_.Shown(), x, y)); }
