// The operations that change the document and bring the main window's
// controls into line with it in the same call.
#pragma once

#include <string>

#include "document/selection.h"
#include "sprite/sprite_document.h"

// Selects the object and the frame of `view` and brings every control in
// line with the document, after it changed under them, the lists' names
// too.
void showview(const DocumentView& view);

// Inserts a new object named `name` after the selected one and selects it.
void newobj(const char* name);
// Renames the selected object.
void renameobj(const char* name);
// The open document as a value that borrows the editor's objects: what
// Save writes.
SpriteDocument opendocument();

// Removes every object, the paint not merged on them, and empties the
// clipboard; frame names, the current frame and the export range stay.
void clearall();
// Makes frame f current as choosing it in the frame list does: the list
// selects it, and when there are objects to show the window shows that
// frame. Nothing for a frame outside 0 to 255.
void chooseframe(int f);
// Renames the frame selected in the frame list.
void renameframe(const char* name);
// The object list and the frame list show the document's names. Entries
// are renamed, added and taken away at the end, so a list that already
// holds entries reports nothing.
void showobjectlist();
void showframelist();
// Shows the selected object's values at the current frame.
void fillobjvalues();
// Names the selected object in the label above its values.
void showobjectname();
// Shows the export rectangle in the four spin boxes.
void setspinner();
// Shows the export range's frames in the label above the spin boxes.
void showexportframes();
// Shows the current frame's number in the label above the object's values.
void showframenumber();
// Puts the caption back on SET EXPORT RANGE after a range was drawn.
void resetBexrange();

// Enables or disables the controls that act on the selected object.
void enableobjcontrols(bool enable);
// The counts decide DELETE OBJ. (two objects or more) and NEW OBJECT (room
// for one more).
void updatecountcontrols();
