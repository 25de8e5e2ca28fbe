/*
 * Finds a skin's folder by name, reads its description into a new Skin and installs that. LoadSkin
 * swaps it in only after ReadSkin succeeds, so a failed load leaves the previous skin in use.
 * There is a skin from the start, a default one, and UnloadSkin puts a fresh default back.
 * References from TheSkin and pointers into that skin are good only until the next successful
 * LoadSkin or UnloadSkin.
 */
#include "kit/skin.h"

#include <allegro.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "kit/widget.h"

namespace MAS {

namespace {

std::unique_ptr<Skin> installed = std::make_unique<Skin>();

const char kDescription[] = "skin.cfg";

bool Exists(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

std::string ExecutableDir() {
  char buf[4096];
  // readlink adds no terminating zero, so one byte of the buffer is held back for it.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  buf[n] = 0;
  std::string p(buf);
  return p.substr(0, p.rfind('/'));
}

// The folder holding the skin's description file, or "" when none does.
std::string FindSkin(const std::string& name) {
  // The first folder with a description wins: the name as given, then skins/ under the current
  // directory, then beside the executable, then the data directory. An absolute path is tried
  // alone.
  std::vector<std::string> candidates;
  if (!name.empty() && name[0] == '/') {
    candidates.push_back(name);
  } else {
    candidates.push_back(name);
    candidates.push_back("skins/" + name);
    std::string exe = ExecutableDir();
    if (!exe.empty()) candidates.push_back(exe + "/skins/" + name);
    candidates.push_back(std::string(MASKIT_DATA_DIR) + "/skins/" + name);
  }
  for (const std::string& c : candidates)
    if (Exists(c + "/" + kDescription)) return c;
  return "";
}

Color ReadColor(const char* key, const char* fallback) {
  const char* s = get_config_string("colors", key, fallback);
  int r = 0, g = 0, b = 0;
  // A value such as "10,20" sets r and g before it fails, so the fallback is parsed over all
  // three.
  if (std::sscanf(s, "%d , %d , %d", &r, &g, &b) != 3) std::sscanf(fallback, "%d , %d , %d", &r, &g, &b);
  return Color(r, g, b);
}

// Reads whatever configuration is current, so LoadSkin must select the description file first. An
// error may leave `s` half filled; the caller then drops it.
Error ReadSkin(const std::string& folder, Skin& s) {
  s.back = ReadColor("back", "236,236,236");
  s.face = ReadColor("face", "222,222,222");
  s.light = ReadColor("light", "255,255,255");
  s.shadow = ReadColor("shadow", "150,150,150");
  s.text = ReadColor("text", "20,20,20");
  s.text_disabled = ReadColor("text_disabled", "150,150,150");
  s.field = ReadColor("field", "255,255,255");
  s.select = ReadColor("select", "60,110,200");
  s.select_text = ReadColor("select_text", "255,255,255");
  s.title = ReadColor("title", "60,110,200");
  s.title_text = ReadColor("title_text", "255,255,255");

  std::string font = get_config_string("font", "file", "");
  if (!font.empty() && font[0] != '/') font = folder + "/" + font;
  if (font.empty() || !Exists(font)) return Error::SKIN_DAT;
  if (s.font.Load(font.c_str(), get_config_int("font", "size", 12))) return Error::SKIN_DAT;

  const char** keys = nullptr;
  int n = list_config_entries("bitmaps", &keys);
  for (int i = 0; i < n; ++i) {
    std::string file = folder + "/" + get_config_string("bitmaps", keys[i], "");
    if (s.bitmaps[keys[i]].Load(file.c_str())) {
      // The list of keys is allocated by Allegro, so this early exit has to free it too.
      free_config_entries(&keys);
      return Error::SKIN_DAT;
    }
  }
  free_config_entries(&keys);

  const struct {
    int number;
    const char* section;
  } cursors[] = {{MOUSE_CROSSHAIR, "MOUSE_CROSSHAIR"}, {MOUSE_TEXT, "MOUSE_TEXT"}, {MOUSE_MOVE, "MOUSE_MOVE"},
                 {MOUSE_NORMAL, "MOUSE_NORMAL"}, {MOUSE_SIZE, "MOUSE_SIZE"}};
  // Indexing creates the entry before ReadCursor fills it. Erasing it on failure lets GetCursor
  // fall back to MOUSE_NORMAL, and a cursor that cannot be read does not fail the skin.
  for (const auto& c : cursors)
    if (!ReadCursor(c.section, s.cursors[c.number])) s.cursors.erase(c.number);
  return Error::NONE;
}

}  // namespace

const Bitmap* Skin::GetBitmap(const std::string& name) const {
  auto it = bitmaps.find(name);
  return it == bitmaps.end() || !it->second ? nullptr : &it->second;
}

const Cursor* Skin::GetCursor(int number) const {
  auto it = cursors.find(number);
  if (it == cursors.end()) it = cursors.find(MOUSE_NORMAL);
  return it == cursors.end() ? nullptr : &it->second;
}

Error LoadSkin(const std::string& name) {
  std::string folder = FindSkin(name);
  if (folder.empty()) return Error::SKIN_INI;
  auto skin = std::make_unique<Skin>();
  push_config_state();
  set_config_file((folder + "/" + kDescription).c_str());
  Error e = ReadSkin(folder, *skin);
  // Popped before the error is looked at, so both outcomes restore the caller's configuration.
  pop_config_state();
  if (e) return e;
  installed = std::move(skin);
  return Error::NONE;
}

void UnloadSkin() { installed = std::make_unique<Skin>(); }

const Skin& TheSkin() { return *installed; }

}  // namespace MAS
