// The File menu's commands on files: Save and Load, the open document to
// and from sprite files, and "Export as bmp", the frame strip.
#pragma once

#include <functional>
#include <string>

struct FileProgress;
struct SpriteDocument;

// Writes the open document to a sprite file the user chooses, the current
// one's name offered; on failure says so, and any file of that name keeps
// its old content. True once saved.
bool Save();
// Ctrl+S: saves to the file the document came from or was last saved to,
// without the chooser; as Save with no such file yet.
bool savetocurrentfile();
// Replaces the open document by a sprite file the user chooses, once the
// whole file has been read and found sound; otherwise says what is wrong
// and leaves the open document as it was. A modified document is saved or
// given up first.
void Load();
// Runs `read`, a load of the sprite file at `path` that counts itself in
// the progress it is given and stops once that is cancelled, on a thread
// of its own behind a progress window titled `title` ("Reading arm (2 of
// 4)", with Cancel), which shows once the load takes more than a moment;
// the window goes on redrawing meanwhile. False when the user cancelled it.
bool readwithprogress(const std::string& title, const char* path, const std::function<void(FileProgress&)>& read);
// Load without the chooser: the file named on the command line.
void openspritefile(const char* path);
// Puts a document recovered after a crash in place of the open one, as a
// modified document named after the file it came from, with any paint it
// carries that was not merged back on its picture. The path it carries
// names it (document/origin_chunk.h); one written by an older editor, which
// carries none, is named after `noteorigin`, its note's path ("" for
// untitled).
void openrecovered(SpriteDocument& recovered, const std::string& noteorigin);
// File > New: empties the document (keeping the frame names, the export
// range and the current frame), once a modified one is saved or given up.
void newdocument();
// Asks whether to save a modified document, once what was typed is taken:
// true when it is not modified, was saved, or the user gives up its
// changes; false to leave everything as it is (Cancel, Escape, or a save
// that failed). Unmerged paint, which no file holds, is merged before the
// save ("Merge and save").
bool savechangesfirst();
// Writes the export range's frames, cut to the export rectangle, side by
// side into one picture file the user chooses; a range that makes no
// picture is refused with a message first, and a failed write is reported.
void exportstrip();
