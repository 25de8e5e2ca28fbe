// Building the editor's state and window after the kit is installed, and
// taking them down again in a fixed order; shared by main() and the tests.
#pragma once

// Names the window, allocates the clipboard, makes the paint colour black
// and builds the main window into dlg.
void starteditor();
// Stops playback and destroys the main window, the paint layer, the
// clipboard and every object left.
void stopeditor();
