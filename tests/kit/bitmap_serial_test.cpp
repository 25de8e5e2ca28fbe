// A bitmap's serial names what it holds: whatever changes the pixels through
// the class gives a serial never seen before, reading leaves it, and a copy
// holds the original's.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <set>

#include "kit/pictures/bitmap.h"

namespace {

using MAS::Bitmap;

// Runs Allegro on its bare system driver, which is enough for bitmaps in memory and opens no
// window. The depth of 32 bits keeps 8 bits per channel, so a colour such as 10, 20, 30 reads back
// exactly.
class BitmapSerial : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
  }
  void TearDown() override { allegro_exit(); }
};

TEST_F(BitmapSerial, EveryWriteGivesANewSerialAndReadingKeepsIt) {
  Bitmap picture(8, 8), other(4, 4);
  other.Clear(MAS::Color(1, 2, 3));
  // These change picture, some directly and some with other as the source: Blit and the Draw calls
  // write to the bitmap passed in, not to the one they are called on.
  const std::function<void()> writes[] = {
      [&] { picture.Clear(MAS::Color(9, 9, 9)); },
      [&] { picture.PutPixel(1, 1, MAS::Color(1, 1, 1)); },
      [&] { picture.Line(0, 0, 7, 7, MAS::Color(1, 1, 1)); },
      [&] { picture.Hline(0, 2, 7, MAS::Color(1, 1, 1)); },
      [&] { picture.Vline(2, 0, 7, MAS::Color(1, 1, 1)); },
      [&] { picture.Rect(1, 1, 5, 5, MAS::Color(1, 1, 1)); },
      [&] { picture.Rectfill(1, 1, 5, 5, MAS::Color(1, 1, 1)); },
      [&] { other.Blit(picture, 0, 0, 0, 0, 4, 4); },
      [&] { other.StretchBlit(picture, 0, 0, 4, 4, 0, 0, 8, 8); },
      [&] { other.Draw(picture, 1, 1); },
      [&] {
        // The blender is global Allegro state that the translucent drawing reads, so it is set
        // right before the call.
        set_trans_blender(0, 0, 0, 128);
        other.DrawTrans(picture, 1, 1);
      },
      [&] { other.DrawRotated(picture, 1, 1, 32); },
      [&] { other.DrawRotatedFlipped(picture, 1, 1, 32); },
      [&] { other.DrawStretched(picture, 0, 0, 6, 6); },
      [&] { picture.Create(8, 8); },
      [&] { picture.Changed(); },
  };
  // Seeding the set with both serials makes a write fail too if it hands picture the serial that
  // other holds.
  std::set<uint64_t> seen{picture.Serial(), other.Serial()};
  for (const auto& write : writes) {
    const uint64_t otherserial = other.Serial();
    write();
    EXPECT_TRUE(seen.insert(picture.Serial()).second) << "a write kept or reused a serial";
    EXPECT_EQ(other.Serial(), otherserial) << "drawing from a bitmap changed its serial";
  }
  const uint64_t before = picture.Serial();
  picture.GetPixel(1, 1);
  // With picture as the source of the Blit, this counts as reading it.
  picture.Blit(other, 0, 0, 0, 0, 2, 2);
  EXPECT_EQ(picture.Serial(), before);
}

TEST_F(BitmapSerial, ACopyHoldsThePixelsAndTheSerialUntilEitherChanges) {
  Bitmap picture(3, 2), copy, empty, copyofempty;
  picture.Clear(MAS::Color(10, 20, 30));
  copy.CopyFrom(picture);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy.Serial(), picture.Serial());
  EXPECT_EQ(getg(copy.GetPixel(2, 1)), 20);
  picture.PutPixel(0, 0, MAS::Color(0, 0, 0));
  EXPECT_NE(copy.Serial(), picture.Serial());
  // Red is still 10 in the copy although picture is now black there, so the copy has pixels of its
  // own.
  EXPECT_EQ(getr(copy.GetPixel(0, 0)), 10);
  // Copying from a bitmap without pixels is allowed and leaves the target empty, with the same
  // serial.
  copyofempty.CopyFrom(empty);
  EXPECT_FALSE(copyofempty);
  EXPECT_EQ(copyofempty.Serial(), empty.Serial());
}

}  // namespace
