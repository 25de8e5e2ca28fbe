// A skin is a folder with a description file, "skin.cfg", naming the colours
// of the kit, its font and the shapes of its cursors, beside the bitmaps it
// names. The installed skin is one program-wide instance.
#pragma once

#include <map>
#include <string>

#include "kit/cursor.h"
#include "kit/font.h"
#include "kit/pictures/bitmap.h"
#include "kit/pictures/color.h"
#include "kit/pictures/error.h"

namespace MAS {

struct Skin {
  // Colours, made once the colour depth is known.
  Color back;            // behind everything (ClearScreen)
  Color face;            // buttons, bars, panels
  Color light;           // raised edges
  Color shadow;          // sunken edges, borders
  Color text;
  Color text_disabled;
  Color field;           // inside edit boxes and lists
  Color select;          // highlighted entry, focus ring
  Color select_text;
  Color title;           // a window's title bar
  Color title_text;

  Font font;
  std::map<std::string, Bitmap> bitmaps;  // by name, e.g. "PANEL_GROOVE"
  std::map<int, Cursor> cursors;          // by MOUSE_* number

  // Null when the skin has no bitmap of that name.
  const Bitmap* GetBitmap(const std::string& name) const;
  // A cursor the skin lacks is its normal arrow; null when it lacks that too.
  const Cursor* GetCursor(int number) const;
};

// Finds the skin folder `name`: as given, then under the working directory's
// "skins", then under the "skins" beside the executable (where a build folder
// has it), then in the installed data folder.
// SKIN_INI when no description file is found, SKIN_DAT when a file it names
// is missing or unreadable.
// The loaded skin replaces the installed one only when it loaded whole.
Error LoadSkin(const std::string& name);
void UnloadSkin();

// The installed skin.
const Skin& TheSkin();

}  // namespace MAS
