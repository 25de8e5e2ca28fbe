// Painting in single-bitmap mode: the paint colour and the tool chosen.
// What they paint on is the document's paint layer (document/paint_layer.h).
#pragma once

#include "document/paint_layer.h"

extern int color;  // paint colour of the tools, an Allegro colour value

// In single-bitmap mode, fits the layer and the mask to the selected
// object's picture, as fitpaintlayer does; nothing otherwise.
void fitpaintlayertoselection();

enum class Tool { PEN, LINE, RECTANGLE, ELLIPSE, FILL, SELECT };

// The tool the user chose, the Pen at first.
Tool tool();
// The tool's radio was selected: the canvas works it from now on.
void choosetool(Tool chosen);
