// Where the user is in the document: the object they work on and the
// current frame. The main window's object list holds the selection (it
// moves as the user clicks, and undo puts it back); the window names its
// list here as it is built, so that the canvas and the history can ask.
#pragma once

#include <string>

namespace MAS {
class ListBox;
}

// The list whose selection is the selected object; null for none.
void watchobjectlist(const MAS::ListBox* list);
// Index of the object selected in the object list, -1 when there is none.
int selected();
// The selected object's name; there must be one.
std::string selectedname();

// Where the user is: what undo puts back besides the document.
struct DocumentView {
  int selection;  // the selected object's index, -1 for none
  int frame;      // the current frame
};
DocumentView currentview();
