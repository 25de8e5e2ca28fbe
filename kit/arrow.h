// The arrow buttons of scrollers and spin boxes: a flat face with a solid
// triangle pointing the way the button steps.
#pragma once

#include "kit/pictures/bitmap.h"

namespace MAS {

struct Skin;

enum class Arrow { LEFT, RIGHT, UP, DOWN };

// Fills the rectangle (x, y, w, h) of the canvas with the button, pushed in
// while held under the pointer, greyed when disabled.
void DrawArrowButton(Bitmap& canvas, int x, int y, int w, int h, Arrow arrow, bool pushed, bool enabled,
                     const Skin& skin);

}  // namespace MAS
