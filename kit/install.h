// Installing and shutting down the kit.
#pragma once

#include "kit/pictures/error.h"
#include "kit/settings.h"

namespace MAS {

// Installs Allegro through the current driver, reads the settings from the
// configuration file at `path`, opens the screen and loads the skin.
Error InstallMASkinG(const char* path);
// Releases the skin and the screen, writes the settings back into the file
// they were read from and shuts Allegro down.
void ExitMASkinG();

// The settings in force; changes are written back at exit.
Settings& CurrentSettings();
// The configuration file the settings came from, for the program's own
// sections; "" when none was named.
const char* SettingsPath();
int ScreenWidth();
int ScreenHeight();
// Names the program's window; call after InstallMASkinG.
void SetWindowTitle(const char* title);
// How many times the window magnifies the screen, 1 to kMaxScale. The
// screen's size and every coordinate stay as they are at any scale.
int WindowScale();
// Magnifies the window `scale` times (1 to kMaxScale, or kAutoScale) at
// once and keeps the choice in the settings file; when the window cannot
// be made so large it stays as it was.
Error SetWindowScale(int scale);
// The largest factor whose window fits the desktop: kAutoScale's choice,
// and beyond it the window would run off the screen.
int LargestWindowScale();

}  // namespace MAS
