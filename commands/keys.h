// The editor's own keys in the main window. A key goes to the widget with
// the focus when that widget uses it (a list's arrows, a text box's letters
// and its Ctrl+A, C, X and V, a button's Space); the keys here act
// otherwise, those of single-bitmap mode (commands/paint_keys.h) first. No
// widget uses the other Ctrl keys nor the function keys, so those always
// reach the editor. The keys that step through the frames come before the
// focused widget, unless it is a list or a text box.
//
// The arrows nudge the selected object while the canvas has the focus
// (commands/nudge.h); + and - zoom (about the pointer over the canvas);
// Delete, F2 and Shift+F2 are the DELETE OBJ., RENAME OBJ. and RENAME FRAME
// buttons.
#pragma once

#include "kit/widget.h"

// Carries out what the key stands for; false when it stands for nothing.
bool editorkey(const MAS::Key& key);
// Page Down, Page Up, Home and End step through the frames wherever the
// focus is, except in a list or a text box, which use them themselves;
// false for any other key, or when one of those has the focus.
bool framekey(const MAS::Key& key);
