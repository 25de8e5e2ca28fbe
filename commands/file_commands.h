// The File menu's commands on files: Save and Load, the open document to
// and from sprite files, and "Export as bmp", the frame strip.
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
// Writes the export range's frames, cut to the export rectangle, side by
// side into one picture file the user chooses; a range that makes no
// picture is refused with a message first, and a failed write is reported.
void exportstrip();
