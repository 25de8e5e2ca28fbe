/*
 * Reads and writes through Allegro's configuration calls, between a push and a pop that give the
 * caller's configuration back. Without a settings path, reads give the fallback and writes do
 * nothing.
 */
#include "document/preferences.h"

#include <allegro.h>

#include "kit/install.h"

namespace {
const char kSection[] = "cutout";
}

int preference(const char* key, int fallback, int low, int high) {
  const char* path = MAS::SettingsPath();
  if (!*path) return fallback;
  push_config_state();
  set_config_file(path);
  const int value = get_config_int(kSection, key, fallback);
  pop_config_state();
  // Not clamped: with 1..10 and fallback 4, a stored 50 gives 4.
  return value < low || value > high ? fallback : value;
}

void setpreference(const char* key, int value) {
  const char* path = MAS::SettingsPath();
  if (!*path) return;
  push_config_state();
  set_config_file(path);
  set_config_int(kSection, key, value);
  flush_config_file();
  pop_config_state();
}
