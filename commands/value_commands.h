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
// The path box's text as the selected object's path, as Enter or the box
// losing the focus takes it; nothing while there is no object.
void applypath();
// What was typed into the path box or a corner's spin box, which hold it
// until Enter or until the focus leaves them, is taken now (one step):
// before any command, key or question acts on the document, so that none
// acts on the document without the typing.
void applytyping();
// Replaces the selected object's picture by the file its path names.
void importpicture();
// Writes the selected object's picture to the file its path names, whole or
// not at all; a failure is reported.
void exportpicture();
// One corner coordinate of the export rectangle, from its spin box.
void setcorner(const MAS::Widget& spinbox, int value);
