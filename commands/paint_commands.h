// The buttons of single-bitmap mode: MERGE, CLEAR and COLOR, and the
// paint tool radios.
#pragma once

#include "canvas/paint.h"

// Writes the paint layer and then the pink mask into the selected picture
// (so a pixel both painted and marked ends transparent) and empties both.
void mergepaint();
// Throws the paint layer and the pink mask away; the picture stays.
void clearpaint();
// Lets the user choose the paint colour; a cancelled choice keeps it.
void choosecolor();
// Selects the tool's radio, as a click on it does, and acts on the change.
void picktool(Tool chosen);
// After another tool was chosen: a floating piece is put down and the
// marked area goes.
void toolchanged();
// The radios show the chosen tool, after a command other than a click on
// them chose it.
void showtool();
