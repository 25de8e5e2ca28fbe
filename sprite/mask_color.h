// The mask colour, makecol(255, 0, 255): Allegro's masked drawing leaves it
// out, every temporary bitmap of the canvas starts cleared to it, and a paint
// colour that reads as it turns the Pen into an eraser.
#pragma once

int maskcolor();
// Recognised by its three components, so at any colour depth.
bool ismaskcolor(int color);
