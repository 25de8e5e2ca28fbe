// Tweening from the editor: the frames strictly between the export range's
// start and finish (SET START, SET FINISH) take their values from the poses
// in those two key frames (sprite/tween.h), for the selected object or for
// every object, as one undo step. Ctrl+T tweens the selected object
// linearly at once; "Tween..." in the frame list's menu asks first
// (commands/tween_window.h).
#pragma once

#include "sprite/tween.h"

// Tweens the selected object, or every object. With no object selected, or
// no frame between the start and the finish, nothing changes and a message
// says why.
void tweenobjects(bool everyobject, Easing easing);
