// Stepping through the frames: Page Down and Page Up, View > "Next frame"
// and "Previous frame", Home and End. Each moves from the frame on show
// (playback stops there first) as choosing a frame in the frame list does.
#pragma once

// The next frame (by 1) or the one before (by -1), 255 wrapping to 0 and
// 0 to 255.
void stepframe(int by);
// The export range's start and finish.
void gotostart();
void gotofinish();
