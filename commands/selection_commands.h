// The Select tool's keys: copy, cut, delete and paste through the desktop's
// clipboard, putting the floating piece down and dropping the selection.
// Each acts on the selected picture in single-bitmap mode, and a floating
// piece is put down before anything else is done.
#pragma once

// Ctrl+C: the picture with the paint layer over it inside the marked area
// goes to the clipboard as a picture.
void copyselection();
// Ctrl+X: copies, then clears the area to the mask colour.
void cutselection();
// Delete: clears the marked area to the mask colour.
void deleteselection();
// Ctrl+V: the clipboard's picture, cut to the picture's size, floats at the
// marked area's corner (or the picture's top-left) with the Select tool
// chosen. Without a picture there, or with one that cannot be read, a
// message says so and nothing else happens.
void pasteclipboard();
// Enter: the floating piece is put down on the paint layer.
void putdownselection();
// Escape: the marked area goes, and a floating piece with it, put nowhere.
void dropselection();

// Whether the Select tool has an area or a floating piece, and whether it
// has a floating piece: Delete, Escape and Enter are the tool's only then.
bool hasselection();
bool hasfloatingpiece();
