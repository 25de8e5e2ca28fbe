// File > Undo and File > Redo, and what the window shows of the history:
// the two items' captions ("Undo move arm") and whether they can be picked,
// and the title with the file's name and a star while it is modified.
#pragma once

void undo();
void redo();
// Brings the Undo and Redo items and the title into line with the history
// and the document's file; the history calls it whenever it changes.
void showhistory();
