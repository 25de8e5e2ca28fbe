// View > Show joints: whether the canvas draws a line from each parent's
// pivot to each child's (canvas/joint_overlay.h). allegro.cfg's [cutout]
// section keeps the choice from one run to the next.
#pragma once

class MyDialog;

// Reads the kept choice and checks the window's menu item by it, as the
// window is built.
void showjointsatstart(MyDialog& d);
// The menu item: turns the lines on or off and keeps the choice.
void toggleshowjoints();
