// A window for choosing a file to open or naming one to save: the folder
// shown, a list of its sub-folders (and "..") to enter by double click or
// Enter, a list of its files that match the chosen filter, a list of the
// filters, a box for the file name and OK and Cancel.
//
// The name box says what OK chooses, and the file list highlights the file
// it names, or none: clicking a file (or moving to it with the keys) puts
// its name in the box, typing in the box moves the highlight, and a double
// click or Enter on a file chooses it. A folder freshly shown has nothing
// highlighted, unless the box names one of its files.
//
// Filters are given as one string, "Name (pattern;pattern)|Name (pattern)",
// e.g. "All bitmaps (*.bmp;*.pcx;*.tga)|All files (*.*)"; patterns match
// file names whatever their case, and "*.*" matches every file. The widgets
// are public so that callers may change captions (an OK that says "Save").
#pragma once

#include <string>
#include <vector>

#include "kit/button.h"
#include "kit/edit_box.h"
#include "kit/label.h"
#include "kit/list_box.h"
#include "kit/window.h"

namespace MAS {

class FileSelect : public Window {
 public:
  // A list that also reports Enter as EV_ACTIVATE with the selection, as it
  // reports a double click.
  class EntryList : public ListBox {
   public:
    bool MsgChar(Key key) override;
  };

  // A null or empty path starts in the working directory; a path naming a
  // file starts in its folder with its name in the name box. attrib takes
  // Allegro's FA_* bits: with FA_HIDDEN, names starting with a dot are
  // listed too.
  FileSelect(const char* title, const char* path, const char* filter, int attrib);

  // Replaces the filters, chooses the first one and refills the lists.
  void SetFilter(const char* filters);
  const char* GetFolder() const { return folder_.c_str(); }

  // The path chosen with OK (a typed absolute path as it is, else the folder
  // and the name), owned by the selector until it is destroyed or popped up
  // again; null when cancelled.
  const char* Popup(Dialog* parent, int x = KEEP, int y = KEEP);

  void HandleEvent(Widget& widget, int msg, int value = 0, int extra = 0) override;

  Label folder_label;
  EntryList folder_list;
  EntryList file_list;
  Label name_label;
  EditBox name_box;
  Label filter_label;
  ListBox filter_list;
  Button ok_button;
  Button cancel_button;

 protected:
  // Forgets the last choice and lists the folder afresh.
  void BeforePopup(int& x, int& y) override;

 private:
  using Patterns = std::vector<std::string>;

  void EnterFolder(const std::string& path);
  void Refill();
  // Highlights the file the name box names, or none.
  void HighlightNamedFile();
  bool PassesFilter(const std::string& name) const;
  // OK: a typed folder is entered, a file name ends the selection; with an
  // empty name, a highlighted folder is entered.
  void Confirm();

  std::string folder_;
  std::vector<Patterns> filters_;  // one entry per line of filter_list
  int filter_ = 0;
  int attrib_ = 0;
  std::string chosen_;
  bool filling_ = false;  // lists that select their first entry by themselves report it
};

}  // namespace MAS
