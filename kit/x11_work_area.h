// The part of the desktop that windows may take under X11: the screen less
// the panels and docks, as a window manager tells it in the root window's
// _NET_WORKAREA for the current desktop, or the whole screen where no window
// manager does (Xvfb).
#pragma once

#include <optional>

#include "kit/rect.h"

namespace MAS {

// Asked of the display DISPLAY names; nothing when it cannot be reached.
std::optional<Rect> DesktopWorkArea();

}  // namespace MAS
