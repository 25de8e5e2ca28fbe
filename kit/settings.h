// The kit's settings, kept in the configuration file named at installation
// ("allegro.cfg" for the editor) and written back when the kit shuts down.
#pragma once

#include <string>

#include "kit/window_scale.h"

namespace MAS {

struct Settings {
  int screen_width = 640;
  int screen_height = 480;
  int color_depth = 16;
  bool fullscreen = true;
  int logic_fps = 50;
  std::string skin = "default";
  // How many times the window magnifies the screen (kit/window_scale.h):
  // "auto" or 1 to 3 in the file; anything else reads as "auto".
  int scale = kAutoScale;
};

// Reads the settings from a configuration file; a missing file or key keeps
// the default. Allegro must be installed (any system driver).
Settings ReadSettings(const char* path);

// Writes every setting into the configuration file, creating it when needed
// and keeping whatever else the file holds.
void WriteSettings(const char* path, const Settings& settings);

}  // namespace MAS
