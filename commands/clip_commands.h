// Clips from the editor: each a name and a range of frames of the
// document (sprite/clip.h), made, renamed and deleted as one undo step
// each, and played by setting the export range to them.
#pragma once

#include <string>

// Each says why it changed nothing, in words for a message, or "": a name
// that is empty, too long or taken, a range backwards.
// A clip from `first` to `last` at the end of the list.
std::string addclip(const std::string& name, int first, int last);
// Gives clip `at` another name.
std::string renameclip(int at, const std::string& name);
// Takes clip `at` out of the list.
void deleteclip(int at);
// Sets the export range to clip `at` (one undo step, as SET START and
// SET FINISH are) and plays it.
void playclip(int at);

// Asks a name for a new clip from the export range's start to its finish
// and makes it, or says why it cannot: "New..." in the Clips window and
// "New clip from start to finish" in the frame list's menu.
void newclipfromrange();
// Asks a new name for clip `at`, offering its own, and gives it, or says
// why it cannot.
void renameclipasked(int at);
