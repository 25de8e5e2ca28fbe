#include "canvas/colorbox.h"

#include "canvas/paint.h"

void colorbox::Draw(MAS::Bitmap& canvas) { canvas.Clear(color); }
