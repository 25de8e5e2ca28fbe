// How many times the real window magnifies the kit's screen: a whole
// factor, chosen in the settings, or for "auto" the largest whose window
// fits the desktop.
#pragma once

namespace MAS {

constexpr int kAutoScale = 0;  // the settings' "auto"
constexpr int kMaxScale = 3;

// The largest factor up to kMaxScale whose window, a screen of w x h pixels
// magnified, fits an area of area_w x area_h with room left for the window
// manager's frame around it; 1 when none does.
int FittingScale(int w, int h, int area_w, int area_h);

}  // namespace MAS
