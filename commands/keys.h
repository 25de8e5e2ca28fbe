// The editor's own keys in the main window. A key goes to the widget with
// the focus when that widget uses it (a list's arrows, a text box's letters
// and its Ctrl+A, C, X and V); the keys here act otherwise, those of
// single-bitmap mode (commands/paint_keys.h) first.
#pragma once

#include "kit/widget.h"

// Carries out what the key stands for; false when it stands for nothing.
bool editorkey(const MAS::Key& key);
