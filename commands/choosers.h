// The image chooser behind BROWSE and the delete confirmation.
#pragma once

#include <string>

#include "kit/file_select.h"
#include "kit/message_box.h"

// Chooses among picture files; every file attribute is listed.
class FileSelect0r : public MAS::FileSelect {
 public:
  FileSelect0r();
  bool MsgClose() override;
};

// Asks "Delete <name> ?", "Yes" or "No", under the title "Delete object...";
// a name too long for the box is cut short by "...".
class MyMessageBox : public MAS::MessageBox {
 public:
  explicit MyMessageBox(const std::string& name);
  bool MsgClose() override;
};

// Lets the user choose the picture file of the selected object; the
// picture itself is loaded by IMPORT PIC.
void browse();
