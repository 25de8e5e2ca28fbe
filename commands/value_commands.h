// The commands behind the selected object's values under the canvas (angle,
// stretch, Visible, Flip, the path, IMPORT PIC) and behind the export
// rectangle's spin boxes. Each is one undoable step; a scroller or a spin
// box held down makes one step of all its changes. In a document with
// joints, the angle, stretch and flip are the object's own values, and
// everything hanging on it follows (commands/own_values.h).
#pragma once

#include "kit/widget.h"

void setangle(int angle);
void setstretch(int stretch);
void setvisible(bool visible);
void setflip(bool flip);
// The path box's text as the selected object's picture file.
void setpath(const char* path);
// Replaces the selected object's picture by the file its path names.
void importpicture();
// Writes the selected object's picture to the file its path names, whole or
// not at all; a failure is reported.
void exportpicture();
// One corner coordinate of the export rectangle, from its spin box.
void setcorner(const MAS::Widget& spinbox, int value);
