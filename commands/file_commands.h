// File > Save and File > Load: the open document to and from sprite files.
#pragma once

// Writes the open document to a sprite file the user chooses; on failure
// says so, and any file of that name keeps its old content.
void Save();
// Replaces the open document by a sprite file the user chooses, once the
// whole file has been read and found sound; otherwise says what is wrong
// and leaves the open document as it was.
void Load();
// Load without the chooser: the file named on the command line.
void openspritefile(const char* path);
