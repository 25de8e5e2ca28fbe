// Installs the kit on the headless driver for one test, from a throwaway
// configuration file, and shuts it down afterwards.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "kit/headless.h"

class KitSession : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  MAS::Script& script() { return driver_.script(); }
  MAS::HeadlessDriver& driver() { return driver_; }
  // The last picture shown, read back through getr/getg/getb.
  int ShownR(int x, int y) const;
  int ShownG(int x, int y) const;
  int ShownB(int x, int y) const;

  // Writes the configuration the next install reads; call before SetUp's
  // install, from a fixture's constructor.
  static std::string WriteConfig(const std::string& body);
  // The [kit] section every session starts from: a 640x480 window at 32
  // bits with the default skin. Lines appended to it add to the section.
  static std::string DefaultConfig();

  std::string config_path_;

 private:
  MAS::HeadlessDriver driver_;
};
