/*
 * Gives each error type its text and, in Report, shows that text and ends the process.
 */
#include "kit/pictures/error.h"

#include <allegro.h>

#include <cstdlib>

namespace MAS {

const char* Error::GetDescription() const {
  // Without a default label the compiler can warn about a type that has no text; UNKNOWN, or a
  // value outside the enum, reaches the return below.
  switch (type_) {
    case NONE: return "No error.\n";
    case ALLEGRO: return "Error: initializing Allegro!\n";
    case KEYBOARD: return "Error: installing keyboard module!\n";
    case MOUSE: return "Error: installing mouse module!\n";
    case TIMER: return "Error: installing timer module!\n";
    case GFX: return "Error: initializing graphics mode!\n";
    case SOUND: return "Error: installing sound module!\n";
    case MEMORY: return "Error: ran out of memory!!!\n";
    case VIDEOMEMORY: return "Error: ran out of video memory!\n";
    case TRIPLEBUFFER: return "Error: triple buffering unavailable!\n";
    case SKIN_INI: return "Error: skin description file not found!\n";
    case SKIN_DAT: return "Error: skin data file not found!\n";
    case NO_FILE: return "Error: file not found!\n";
    case LOAD_FILE: return "Error: couldn't load file!\n";
    case FONT: return "Error: Allegro Font error!\n";
    case INDEX: return "Error: array index out of bounds!\n";
    case UNKNOWN: break;
  }
  return "An unknown error occured!\n";
}

// Doesn't look at the type: even NONE or SOUND ends the process here.
void Error::Report() const {
  // With no system driver (no display at all) there is no mode to leave,
  // and allegro_message then prints to the terminal by itself.
  if (system_driver) set_gfx_mode(GFX_TEXT, 80, 25, 0, 0);
  allegro_message("%s\n", GetDescription());
  // Comes after the message, which still needs Allegro; std::exit then skips the destructors of
  // the callers' local objects.
  allegro_exit();
  std::exit(1);
}

}  // namespace MAS
