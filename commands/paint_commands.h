// The buttons of single-bitmap mode: MERGE, CLEAR and COLOR.
#pragma once

// Writes the paint layer and then the pink mask into the selected picture
// (so a pixel both painted and marked ends transparent) and empties both.
void mergepaint();
// Throws the paint layer and the pink mask away; the picture stays.
void clearpaint();
// Lets the user choose the Pen's colour; a cancelled choice keeps it.
void choosecolor();
