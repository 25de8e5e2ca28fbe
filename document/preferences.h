// The editor's own settings, in the [cutout] section of the configuration
// file the kit reads (allegro.cfg): each is read with its default where the
// file has none or holds something out of range, and written back as soon
// as the user changes it, so the file keeps the choice.
#pragma once

// The integer setting `key`, `fallback` when missing or outside low..high.
int preference(const char* key, int fallback, int low, int high);
void setpreference(const char* key, int value);
