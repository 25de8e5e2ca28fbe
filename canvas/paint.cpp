#include "canvas/paint.h"

#include "app/main_window.h"

int color = 0;
MAS::Bitmap drawlayer;

void updatecolbox() { dlg->colbox.Redraw(); }
