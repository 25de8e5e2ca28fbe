/*
 * Builds a document whose objects change from frame to frame, and composes the expected strip by
 * calling the strip code directly, for comparison with what the program writes.
 */
#include "walk_document.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <string>

#include "spftool_run.h"
#include "sprite/frame_strip.h"
#include "sprite_samples.h"

SpriteDocument WalkDocument() {
  SpriteDocument d;
  SetRectangle(d, -20, -30, 20, 30);
  Tile& mover = AddSquare(d, "mover", 10, 10, 200, 0, 0);
  Tile& turner = AddPlainObject(d, "turner");
  GivePicture(turner, 30, 6);
  Tile& hider = AddSquare(d, "hider", 8, 8, 0, 0, 250);
  for (int f = 0; f < kFrames; ++f) {
    // The mover runs from -25 to 24 across and -35 to 34 down, so it crosses the rectangle's
    // edges. The turner's angle wraps in its byte: frame 26 gives 260, stored as 4.
    mover.x[f] = static_cast<int16_t>(f % 50 - 25);
    mover.y[f] = static_cast<int16_t>(f % 70 - 35);
    turner.x[f] = 15;
    turner.y[f] = 25;
    turner.angle[f] = static_cast<uint8_t>(10 * f);
    turner.stretch[f] = static_cast<uint8_t>(50 + f % 150);
    turner.flip[f] = f % 2;
    hider.x[f] = -5;
    hider.visible[f] = f % 3 != 0;
    d.framenames[f] = "step " + std::to_string(f);
  }
  return d;
}

void EditorStrip(MAS::Bitmap& strip, const SpriteDocument& d, const ExportRange& range, int columns, int r, int g,
                 int b) {
  ASSERT_EQ(stripproblem(range, columns), "");
  ASSERT_TRUE(composestrip(strip, d.tiles.data(), static_cast<int>(d.tiles.size()), range, columns,
                           makecol(r, g, b)));
}
