// The menus a right click opens at the pointer on the frame list and on the
// object list, once the entry under the pointer is selected. Each entry does
// what the button of its name does, through the same event, and is disabled
// while that button is; "Tween..." opens the Tween window, "New clip from
// start to finish" asks a name for a clip of the export range, "Parent..."
// and "Pivot..." open the selected object's joint windows
// (commands/joint_windows.h).
#pragma once

#include "kit/widget.h"

class MyDialog;

// Fills the window's two list menus, once, as the window is built.
void fillcontextmenus(MyDialog& d);
// Opens the menu of `list`, the frame list or the object list, at the
// pointer, and carries out the entry picked.
void opencontextmenu(MyDialog& d, const MAS::Widget& list);
