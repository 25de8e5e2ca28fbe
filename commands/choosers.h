// The image chooser behind BROWSE and the delete confirmation.
#pragma once

#include "kit/file_select.h"
#include "kit/message_box.h"

// Chooses among picture files; every file attribute is listed.
class FileSelect0r : public MAS::FileSelect {
 public:
  FileSelect0r();
  bool MsgClose() override;
};

// Asks "Yes" or "No" under the title "Delete object...".
class MyMessageBox : public MAS::MessageBox {
 public:
  explicit MyMessageBox(const char* question);
  bool MsgClose() override;
};

// Lets the user choose the picture file of the selected object; the
// picture itself is loaded by IMPORT PIC.
void browse();
