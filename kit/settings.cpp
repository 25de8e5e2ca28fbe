/*
 * Copies a Settings from and to the "kit" section of an Allegro configuration file. Each function
 * works between push_config_state and pop_config_state, so the caller's configuration is current
 * again afterwards; a return added in between must pop first.
 */
#include "kit/settings.h"

#include <allegro.h>

#include <string>

namespace MAS {

namespace {

const char kSection[] = "kit";
const char kAuto[] = "auto";

// Compares whole strings instead of parsing a number: "2" gives 2, while "02" or "2x" gives
// kAutoScale.
int ReadScale() {
  const std::string text = get_config_string(kSection, "scale", kAuto);
  for (int scale = 1; scale <= kMaxScale; ++scale)
    if (text == std::to_string(scale)) return scale;
  return kAutoScale;
}

}  // namespace

Settings ReadSettings(const char* path) {
  Settings s;
  push_config_state();
  set_config_file(path);
  s.screen_width = get_config_int(kSection, "screen_width", s.screen_width);
  s.screen_height = get_config_int(kSection, "screen_height", s.screen_height);
  s.color_depth = get_config_int(kSection, "color_depth", s.color_depth);
  s.fullscreen = get_config_int(kSection, "fullscreen", s.fullscreen) != 0;
  s.logic_fps = get_config_int(kSection, "logic_fps", s.logic_fps);
  // Allegro owns the returned text, so it is copied into the string before the state is popped.
  s.skin = get_config_string(kSection, "skin", s.skin.c_str());
  s.scale = ReadScale();
  pop_config_state();
  if (s.logic_fps < 1) s.logic_fps = 1;
  return s;
}

void WriteSettings(const char* path, const Settings& s) {
  push_config_state();
  set_config_file(path);
  set_config_int(kSection, "screen_width", s.screen_width);
  set_config_int(kSection, "screen_height", s.screen_height);
  set_config_int(kSection, "color_depth", s.color_depth);
  set_config_int(kSection, "fullscreen", s.fullscreen ? 1 : 0);
  set_config_int(kSection, "logic_fps", s.logic_fps);
  set_config_string(kSection, "skin", s.skin.c_str());
  set_config_string(kSection, "scale", s.scale == kAutoScale ? kAuto : std::to_string(s.scale).c_str());
  // Written out while this file is still the current one.
  flush_config_file();
  pop_config_state();
}

}  // namespace MAS
