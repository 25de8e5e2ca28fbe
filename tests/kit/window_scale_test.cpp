// The factor "auto" picks: the largest whose window, frame included, fits
// the desktop's work area.
#include "kit/window_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowScaleTest, AutoPicksTheLargestFactorThatFitsWithItsFrame) {
  const struct {
    int area_w, area_h;
    int scale;
  } cases[] = {
      {1024, 768, 1},   // the 1280 x 960 window is too large
      {1296, 1008, 2},  // just room for 1280 x 960 and the frame
      {1295, 1008, 1},  // one pixel too narrow for the frame
      {1296, 1007, 1},  // one pixel too low
      {1920, 1053, 2},  // a full HD screen less a panel
      {1936, 1488, 3},
      {1935, 1488, 2},
      {3840, 2112, 3},  // never more than three times
      {0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.area_w << " x " << c.area_h);
    EXPECT_EQ(MAS::FittingScale(640, 480, c.area_w, c.area_h), c.scale);
  }
}

}  // namespace
