/*
 * Brings the kit up and down around the current driver and keeps the one set of settings the
 * program shares. Installation starts the system, reads the settings, opens the screen with them,
 * then builds the loop's screen and loads the skin; shutdown undoes this in reverse. The size and
 * scale queries check a flag set once the screen is open, and otherwise answer 0 or 1 without
 * asking the driver.
 */
#include "kit/install.h"

#include <allegro.h>

#include <string>

#include "kit/driver.h"
#include "kit/loop.h"
#include "kit/skin.h"

namespace MAS {

namespace {
Settings settings;
std::string settings_path;
bool installed = false;
}  // namespace

Settings& CurrentSettings() { return settings; }
const char* SettingsPath() { return settings_path.c_str(); }
int ScreenWidth() { return installed ? CurrentDriver().ScreenWidth() : 0; }
int ScreenHeight() { return installed ? CurrentDriver().ScreenHeight() : 0; }
void SetWindowTitle(const char* title) { CurrentDriver().SetWindowTitle(title); }
int WindowScale() { return installed ? CurrentDriver().Scale() : 1; }
int LargestWindowScale() { return installed ? CurrentDriver().LargestScale() : 1; }

// The driver goes first, so a refused factor reaches neither the settings nor the file.
Error SetWindowScale(int scale) {
  if (Error e = CurrentDriver().SetScale(scale)) return e;
  settings.scale = scale;
  // Written at once, as the editor's own settings are: a choice of the
  // user's survives a program that never gets to exit.
  if (!settings_path.empty()) WriteSettings(settings_path.c_str(), settings);
  return Error::NONE;
}

Error InstallMASkinG(const char* path) {
  Driver& driver = CurrentDriver();
  if (Error e = driver.InstallSystem()) return e;
  settings_path = path ? path : "";
  settings = ReadSettings(settings_path.c_str());
  if (Error e = driver.OpenScreen(settings)) return e;
  installed = true;
  // The size comes from the driver, not from the settings, so the composed screen matches what was
  // really opened.
  Loop::CreateScreen(driver.ScreenWidth(), driver.ScreenHeight());
  if (Error e = LoadSkin(settings.skin)) return e;
  return Error::NONE;
}

void ExitMASkinG() {
  UnloadSkin();
  Loop::DestroyScreen();
  if (!settings_path.empty()) WriteSettings(settings_path.c_str(), settings);
  installed = false;
  CurrentDriver().Uninstall();
}

}  // namespace MAS
