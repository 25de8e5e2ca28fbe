// The keys of single-bitmap mode: P, L, R, E, F and S choose the Pen, Line,
// Rectangle, Ellipse, Fill and Select tools (a text box with the focus
// takes its letters first), and Ctrl+C, Ctrl+X, Ctrl+V, Delete, Enter and
// Escape work the Select tool.
#pragma once

#include "kit/widget.h"

// Carries out what the key stands for in single-bitmap mode; false when it
// stands for nothing there.
bool paintkey(const MAS::Key& key);
