// The commands behind the buttons beside the object list and the frame list
// and behind the export-range controls.
#pragma once

void newobject();
void moveobjectup();
void moveobjectdown();
void deleteobject();
void renameobject();
void renameselectedframe();
void copyframe();
void pasteframe();
void setstart();
void setfinish();
void armexportrange();
