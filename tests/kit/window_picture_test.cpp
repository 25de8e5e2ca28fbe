// The picture the real driver's window shows, kept up to date part by part:
// after every update it is the composed screen with the cursor over it,
// magnified, and the parts it reports changed are enough to bring a copy of
// the window up to date (the display holds such a copy).
#include "kit/window_picture.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "kit/cursor.h"
#include "kit_session.h"

namespace {

using MAS::Rect;

class WindowPictureTest : public KitSession {};

// A 3 x 4 cursor with its hot spot at 1, 1 and a transparent corner.
void MakeSmallCursor(MAS::Cursor& c) {
  c.shape.Create(3, 4);
  c.shape.Clear(MAS::Color(255, 255, 255));
  c.shape.PutPixel(2, 3, MAS::Color(255, 0, 255));
  c.shape.PutPixel(1, 1, MAS::Color(0, 0, 0));
  c.hot_x = 1;
  c.hot_y = 1;
}

// Pixels of the picture that are not the reference's (the composed screen,
// the cursor drawn over it) at the picture's scale.
int WrongPixels(BITMAP* picture, BITMAP* composed, const MAS::Cursor* cursor, int x, int y, int scale) {
  BITMAP* reference = create_bitmap(composed->w, composed->h);
  blit(composed, reference, 0, 0, 0, 0, composed->w, composed->h);
  if (cursor) cursor->Draw(reference, x, y);
  int wrong = 0;
  for (int py = 0; py < picture->h; ++py)
    for (int px = 0; px < picture->w; ++px) {
      const int got = getpixel(picture, px, py), want = getpixel(reference, px / scale, py / scale);
      if (getr(got) != getr(want) || getg(got) != getg(want) || getb(got) != getb(want)) ++wrong;
    }
  destroy_bitmap(reference);
  return wrong;
}

// Pixels in which a copy brought up to date only in the parts reported
// differs from the picture.
int StalePixels(BITMAP* copy, BITMAP* picture, const std::vector<Rect>& parts) {
  for (const Rect& r : parts) blit(picture, copy, r.x, r.y, r.x, r.y, r.w, r.h);
  int stale = 0;
  for (int py = 0; py < picture->h; ++py)
    for (int px = 0; px < picture->w; ++px) stale += getpixel(copy, px, py) != getpixel(picture, px, py);
  return stale;
}

TEST_F(WindowPictureTest, ShowsTheScreenMagnifiedWithTheCursorAndReportsWhatChanged) {
  MAS::Cursor cursor;
  MakeSmallCursor(cursor);
  struct Step {
    const char* what;
    std::function<void(BITMAP*)> paint;  // draws on the composed screen
    std::vector<Rect> changed;
    const MAS::Cursor* cursor;
    int x, y;
  };
  const auto fill = [](Rect r, int c) { return [r, c](BITMAP* b) { rectfill(b, r.x, r.y, r.x + r.w - 1, r.y + r.h - 1, c); }; };
  const auto nothing = [](BITMAP*) {};
  for (int scale : {1, 2, 3}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    const Step steps[] = {
        {"the first screen", fill({0, 0, 40, 30}, makecol(30, 60, 90)), {{0, 0, 40, 30}}, &cursor, 10, 10},
        {"a part repainted", fill({5, 5, 12, 8}, makecol(200, 10, 10)), {{5, 5, 12, 8}}, &cursor, 10, 10},
        {"the pointer moved", nothing, {}, &cursor, 30, 20},
        {"a part under the cursor", fill({28, 18, 5, 5}, makecol(10, 200, 10)), {{28, 18, 5, 5}}, &cursor, 30, 20},
        {"the cursor gone", nothing, {}, nullptr, 30, 20},
        {"the cursor at a corner", nothing, {}, &cursor, 39, 29},
        {"the cursor past the edge", nothing, {}, &cursor, 0, 0},
    };
    BITMAP* composed = create_bitmap(40, 30);
    clear_to_color(composed, makecol(0, 0, 0));
    MAS::WindowPicture picture;
    ASSERT_TRUE(picture.Create(40, 30, scale));
    BITMAP* copy = create_bitmap(40 * scale, 30 * scale);
    clear_to_color(copy, makecol(0, 0, 0));
    for (const Step& s : steps) {
      SCOPED_TRACE(s.what);
      s.paint(composed);
      const std::vector<Rect> parts = picture.Update(composed, s.changed, s.cursor, s.x, s.y);
      ASSERT_EQ(picture.Shown()->w, 40 * scale);
      EXPECT_EQ(WrongPixels(picture.Shown(), composed, s.cursor, s.x, s.y, scale), 0);
      EXPECT_EQ(StalePixels(copy, picture.Shown(), parts), 0);
    }
    destroy_bitmap(copy);
    destroy_bitmap(composed);
  }
}

// A new scale keeps what the picture shows, only larger.
TEST_F(WindowPictureTest, ANewScaleShowsTheSamePicture) {
  MAS::Cursor cursor;
  MakeSmallCursor(cursor);
  BITMAP* composed = create_bitmap(40, 30);
  clear_to_color(composed, makecol(0, 0, 0));
  rectfill(composed, 3, 4, 20, 15, makecol(90, 120, 150));
  MAS::WindowPicture picture;
  ASSERT_TRUE(picture.Create(40, 30, 1));
  picture.Update(composed, {{0, 0, 40, 30}}, &cursor, 12, 9);
  for (int scale : {3, 2, 1, 2}) {
    SCOPED_TRACE(testing::Message() << "scale " << scale);
    ASSERT_TRUE(picture.SetScale(scale));
    EXPECT_EQ(picture.Scale(), scale);
    EXPECT_EQ(WrongPixels(picture.Shown(), composed, &cursor, 12, 9, scale), 0);
  }
  destroy_bitmap(composed);
}

}  // namespace
