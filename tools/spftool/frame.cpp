// spftool frame: one frame as the editor's canvas shows it in animation
// mode without pan: 400 x 300 pixels, the export rectangle drawn.
#include <string>

#include "sprite/zoomed_frame.h"
#include "tools/spftool/command_line.h"
#include "tools/spftool/commands.h"

namespace {

// Composes one frame into a memory bitmap and writes it out as a picture. addframe ties these
// variables to the command's options, so parsing the command line fills them and runframe, called
// after that, takes no arguments. An option left out keeps its starting value here.
std::string file, out;
int frame = 0;
Rgb background;
int zoom = 1;
int onion = 0;
// Kept so that runframe can ask whether --onion was given: the number alone cannot tell, since
// --onion 0 is valid.
CLI::Option* onionoption;
bool crosshair = false;

}  // namespace

CLI::App* addframe(CLI::App& program) {
  CLI::App* command = program.add_subcommand(
      "frame", "Writes frame N as the editor's canvas shows it in animation mode without pan: 400 x 300 pixels "
               "with the export rectangle drawn. OUT's extension chooses the format: .bmp, .png, .tga or .pcx.");
  command->add_option("FILE", file, "Sprite file")->required();
  addframeoption(*command, "N", frame, "Frame, 0 to 255")->required();
  command->add_option("OUT", out, "Picture to write")->required();
  addbackgroundoption(*command, background);
  command->add_option("--zoom", zoom, "Magnification about the centre: 1, 2, 4 or 8 (default 1)")
      ->check(CLI::IsMember({1, 2, 4, 8}));
  onionoption = command->add_option("--onion", onion,
                                    "Show the previous frame's objects under this frame's, blended with this alpha, "
                                    "0 (invisible) to 255")
                    ->type_name("ALPHA")
                    ->check(CLI::Range(0, 255));
  command->add_flag("--crosshair", crosshair, "Draw the white lines through the origin");
  return command;
}

void runframe() {
  // Comes before the read, so a refused OUT ends the command before any other work.
  requirestillformat(out);
  const SpriteDocument document = readdocument(file);
  // Filled by position, so the order must match FrameView's members. Without --onion the pair is
  // false, 0; with --onion 0 it is true, 0.
  const FrameView view{background.color(), crosshair, onionoption->count() > 0, onion, true,
                       document.x1,        document.y1, document.x2,            document.y2};
  MAS::Bitmap canvas(kCanvasWidth, kCanvasHeight), comp;
  FrameComposer composer;
  composezoomedframe(canvas, comp, composer, document.tiles.data(), static_cast<int>(document.tiles.size()), frame,
                     zoom, 0, 0, view, -1);
  writepicture(out, canvas);
}
