// Painting in single-bitmap mode: the tool chosen, which with the paint
// colour is the session's (document/session.h). What they paint on is the
// document's paint layer (document/paint_layer.h).
#pragma once

#include "document/paint_layer.h"
#include "document/session.h"

// In single-bitmap mode, fits the layer and the mask to the selected
// object's picture, as fitpaintlayer does; nothing otherwise.
void fitpaintlayertoselection();

// The tool the user chose, the Pen at first.
Tool tool();
// The tool's radio was selected: the canvas works it from now on.
void choosetool(Tool chosen);
