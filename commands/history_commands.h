// File > Undo and File > Redo, and what the menu shows of the history: the
// two items' captions ("Undo move arm") and whether they can be picked.
#pragma once

void undo();
void redo();
// Brings the Undo and Redo items into line with the history, whenever it
// changes.
void showhistory();
