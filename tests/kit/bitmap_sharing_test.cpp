// A bitmap hands out its pixels without copying them, and copies them
// before its next change: what was handed out never changes, whichever way
// the bitmap is drawn on.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>

#include "kit/pictures/bitmap.h"

namespace {

using MAS::Bitmap;

// The fixture needs no display. At 32 bits per pixel the channels keep their exact values, which
// the comparisons with 10, 20 and 30 rely on.
class BitmapSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
  }
  void TearDown() override { allegro_exit(); }

  // Every pixel of `b` is (10, 20, 30).
  static void ExpectUntouched(const Bitmap& b) {
    // An ASSERT leaves just this helper, so the first wrong pixel ends the scan with a single
    // failure and the calling test goes on.
    for (int y = 0; y < b.h(); ++y)
      for (int x = 0; x < b.w(); ++x) {
        const int c = b.GetPixel(x, y);
        ASSERT_EQ(getr(c), 10) << x << ", " << y;
        ASSERT_EQ(getg(c), 20) << x << ", " << y;
        ASSERT_EQ(getb(c), 30) << x << ", " << y;
      }
  }
};

TEST_F(BitmapSharing, WhatWasSharedStaysAsItWasWhateverDrawsOnTheBitmap) {
  Bitmap other(4, 4);
  other.Clear(MAS::Color(200, 0, 0));
  // The bitmap is a parameter because the loop below runs each entry on a fresh picture. In the
  // entries that use other, b is the target and other the source.
  const std::function<void(Bitmap&)> writes[] = {
      [](Bitmap& b) { b.Clear(MAS::Color(9, 9, 9)); },
      [](Bitmap& b) { b.PutPixel(1, 1, MAS::Color(1, 1, 1)); },
      [](Bitmap& b) { b.Line(0, 0, 7, 7, MAS::Color(1, 1, 1)); },
      [](Bitmap& b) { b.Hline(0, 2, 7, MAS::Color(1, 1, 1)); },
      [](Bitmap& b) { b.Vline(2, 0, 7, MAS::Color(1, 1, 1)); },
      [](Bitmap& b) { b.Rect(1, 1, 5, 5, MAS::Color(1, 1, 1)); },
      [](Bitmap& b) { b.Rectfill(1, 1, 5, 5, MAS::Color(1, 1, 1)); },
      [&](Bitmap& b) { other.Blit(b, 0, 0, 0, 0, 4, 4); },
      [&](Bitmap& b) { other.StretchBlit(b, 0, 0, 4, 4, 0, 0, 8, 8); },
      [&](Bitmap& b) { other.Draw(b, 1, 1); },
      [&](Bitmap& b) {
        set_trans_blender(0, 0, 0, 128);
        other.DrawTrans(b, 1, 1);
      },
      [&](Bitmap& b) { other.DrawRotated(b, 1, 1, 32); },
      [&](Bitmap& b) { other.DrawRotatedFlipped(b, 1, 1, 32); },
      [&](Bitmap& b) { other.DrawStretched(b, 0, 0, 6, 6); },
      [](Bitmap& b) {
        // Here putpixel bypasses the class and writes straight to the pixels. Drawable() therefore
        // has to part them from the shared ones before it returns; Changed() comes after the
        // write, too late to save them.
        putpixel(b.Drawable(), 3, 3, makecol(1, 1, 1));
        b.Changed();
      },
  };
  int index = 0;
  for (const auto& write : writes) {
    SCOPED_TRACE(index++);
    // A new picture per round starts with its pixels shared again. With one picture for the whole
    // loop, the first write would part them and the later writes would prove nothing.
    Bitmap picture(8, 8);
    picture.Clear(MAS::Color(10, 20, 30));
    const uint64_t serial = picture.Serial();
    const std::shared_ptr<const Bitmap> shared = picture.Share();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->bmp(), picture.bmp()) << "the pixels were copied, not shared";
    EXPECT_EQ(shared->Serial(), serial);
    // Comparing shared_ptrs compares addresses, so this asks for the very same object, not an
    // equal one.
    EXPECT_EQ(picture.Share(), shared) << "an unchanged bitmap shares what it shared before";

    write(picture);
    EXPECT_NE(shared->bmp(), picture.bmp());
    EXPECT_NE(picture.Serial(), serial);
    EXPECT_EQ(shared->Serial(), serial);
    ExpectUntouched(*shared);
  }
}

TEST_F(BitmapSharing, ABitmapHoldingSharedPixelsCopiesThemBeforeItsFirstChange) {
  Bitmap picture(5, 3), holder;
  picture.Clear(MAS::Color(10, 20, 30));
  const std::shared_ptr<const Bitmap> shared = picture.Share();
  holder.ShareFrom(shared);
  EXPECT_EQ(holder.bmp(), shared->bmp());
  EXPECT_EQ(holder.Serial(), shared->Serial());

  holder.PutPixel(0, 0, MAS::Color(0, 0, 0));
  // Until the PutPixel three objects used one set of pixels: picture, shared and holder. The
  // change must move holder alone to a copy, with the rest of the picture carried over, as the
  // pixel at 4, 2 shows.
  ExpectUntouched(*shared);
  ExpectUntouched(picture);
  EXPECT_EQ(getr(holder.GetPixel(0, 0)), 0);
  EXPECT_EQ(getg(holder.GetPixel(4, 2)), 20);

  // Sharing from null is how a holder lets go of its pixels and becomes empty.
  holder.ShareFrom(nullptr);
  EXPECT_FALSE(holder);
}

TEST_F(BitmapSharing, SharedPixelsOutliveTheBitmapThatSharedThem) {
  auto picture = std::make_unique<Bitmap>(4, 4);
  picture->Clear(MAS::Color(10, 20, 30));
  const std::shared_ptr<const Bitmap> shared = picture->Share();
  picture.reset();
  ExpectUntouched(*shared);
}

TEST_F(BitmapSharing, BorrowedPixelsAreCopiedAndAnEmptyBitmapSharesNothing) {
  BITMAP* surface = create_bitmap(4, 4);
  clear_to_color(surface, makecol(10, 20, 30));
  // A Bitmap made from a BITMAP pointer borrows it: the test still draws on surface and destroys
  // it itself. Share() must therefore copy at once, since a later clear_to_color would not pass
  // through the class.
  Bitmap borrowing(surface);
  const std::shared_ptr<const Bitmap> shared = borrowing.Share();
  ASSERT_TRUE(shared);
  EXPECT_NE(shared->bmp(), surface) << "the owner of borrowed pixels draws on them whenever it likes";
  clear_to_color(surface, makecol(0, 0, 0));
  ExpectUntouched(*shared);
  destroy_bitmap(surface);

  Bitmap empty;
  EXPECT_EQ(empty.Share(), nullptr);
}

}  // namespace
