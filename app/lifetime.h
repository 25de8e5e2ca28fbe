// Building the editor's state and window after the kit is installed, and
// taking them down again in a fixed order; shared by main() and the tests.
#pragma once

// Sets the session and the program-wide variables back as the program
// starts with them (the tests rely on it), names the window, allocates the
// clipboard and builds the main window into dlg.
void starteditor();
// Stops playback and destroys the main window, the paint layer, the
// clipboard and every object left.
void stopeditor();
