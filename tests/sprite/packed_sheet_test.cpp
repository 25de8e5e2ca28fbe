// Packed sheets: every frame, rebuilt from its page by its entry, is the
// frame it was, whatever the trimming, padding, extrusion, sharing of
// identical frames and number of pages; extruded margins repeat the edge.
#include "sprite/packed_sheet.h"

#include <allegro.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "pictures.h"

namespace {

// Frames of 40 x 30 over a dark background: a box that grows and moves,
// one frame repeated in place, one repeated elsewhere, one of background
// alone, one that reaches every edge.
std::vector<std::unique_ptr<MAS::Bitmap>> WalkFrames(int background) {
  // The tests below pick frames by index: 0 to 7 are the growing boxes, 8 and 9 the repeats, 10
  // the frame of background alone and 11 the full one. A frame added in between shifts the indices
  // they check.
  std::vector<std::unique_ptr<MAS::Bitmap>> frames;
  auto add = [&](int x, int y, int w, int h, int r) {
    auto frame = std::make_unique<MAS::Bitmap>(40, 30);
    clear_to_color(frame->bmp(), background);
    // A width of 0 must skip both calls: putpixel alone would leave a white pixel at 0, 0, and the
    // frame would no longer be background alone.
    if (w > 0) {
      // rectfill counts both corners as part of the box, hence the - 1: x 2 and w 5 fill columns 2
      // to 6.
      rectfill(frame->bmp(), x, y, x + w - 1, y + h - 1, makecol(r, 200, 40));
      putpixel(frame->bmp(), x, y, makecol(255, 255, 255));  // a corner to show which way up
    }
    frames.push_back(std::move(frame));
  };
  // The last of these, k = 7, is 12 x 18 at 23, 8, so it ends at column 34 and row 25, still
  // inside the frame.
  for (int k = 0; k < 8; ++k) add(2 + 3 * k, 1 + k, 5 + k, 4 + 2 * k, 20 * k);
  add(2, 1, 5, 4, 0);     // the first again, in place
  add(20, 10, 5, 4, 0);   // the first again, elsewhere
  add(0, 0, 0, 0, 0);     // background alone
  add(0, 0, 40, 30, 90);  // the whole frame
  return frames;
}

// The pointers are borrowed: `frames` goes on owning the bitmaps and must outlive their use.
std::vector<BITMAP*> Raw(const std::vector<std::unique_ptr<MAS::Bitmap>>& frames) {
  std::vector<BITMAP*> raw;
  for (const auto& f : frames) raw.push_back(f->bmp());
  return raw;
}

// The untrimmed frame as a loader draws it from the sheet: the background,
// and the entry's rectangle put back where it stood.
std::unique_ptr<MAS::Bitmap> Rebuilt(const PackedSheet& sheet, const SheetFrame& f, int background) {
  auto frame = std::make_unique<MAS::Bitmap>(sheet.framew, sheet.frameh);
  clear_to_color(frame->bmp(), background);
  // Pixels outside the entry's rectangle stay background, so a frame trimmed too far, or an entry
  // that points to the wrong place on its page, differs from the original when compared.
  blit(sheet.pages[f.page]->bmp(), frame->bmp(), f.x, f.y, f.left, f.top, f.w, f.h);
  return frame;
}

struct SheetCase {
  const char* name;
  bool trim;
  int padding, extrude, maxsize;
  bool pot;
  int pages;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the struct's
// bytes.
void PrintTo(const SheetCase& c, std::ostream* out) { *out << c.name; }

// Serves TEST_P and TEST_F alike. GetParam has a value only under TEST_P, so the plain tests set
// their own options.
class Sheet : public AllegroMemory, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(Sheet, RebuildsEveryFrameFromItsEntry) {
  const SheetCase& c = GetParam();
  const int background = makecol(10, 20, 30);
  const auto frames = WalkFrames(background);
  SheetOptions options;
  options.trim = c.trim;
  options.padding = c.padding;
  options.extrude = c.extrude;
  options.limits = {c.maxsize, c.pot};
  options.background = background;
  PackedSheet sheet;
  ASSERT_EQ(packsheet(Raw(frames), options, sheet), "");
  ASSERT_EQ(sheet.frames.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const SheetFrame& f = sheet.frames[i];
    // An ASSERT, because the page number indexes sheet.pages in the lines that follow.
    ASSERT_LT(f.page, int(sheet.pages.size()));
    // The extruded margin has to lie on the page as well: with extrude 2, a frame starts at 2, 2
    // at the earliest.
    EXPECT_GE(f.x - c.extrude, 0);
    EXPECT_GE(f.y - c.extrude, 0);
    EXPECT_LE(f.x + f.w + c.extrude, sheet.pages[f.page]->w());
    EXPECT_LE(f.y + f.h + c.extrude, sheet.pages[f.page]->h());
    EXPECT_EQ(FirstDifference(*Rebuilt(sheet, f, background), *frames[i]), "") << "frame " << i;
  }
  EXPECT_EQ(int(sheet.pages.size()), c.pages);
  for (const auto& page : sheet.pages) {
    EXPECT_LE(page->w(), c.maxsize);
    EXPECT_LE(page->h(), c.maxsize);
  }
}

// The page counts follow from the sizes. Whole 40 x 30 frames go one across and two down on a 64 x
// 64 page, so the 11 different pictures take 6 pages. In many_pages the full frame is 42 x 32 with
// its extrusion, which leaves 6 columns and 16 rows of a 48 x 48 page; the 12 x 18 box, 14 x 20
// extruded, fits in neither, so one page cannot do.
INSTANTIATE_TEST_SUITE_P(Cases, Sheet,
                         ::testing::Values(SheetCase{"whole_frames", false, 1, 0, 4096, false, 1},
                                           SheetCase{"trimmed", true, 1, 0, 4096, false, 1},
                                           SheetCase{"trimmed_no_padding", true, 0, 0, 4096, false, 1},
                                           SheetCase{"trimmed_padded_extruded", true, 3, 2, 4096, false, 1},
                                           SheetCase{"powers_of_two", true, 1, 1, 4096, true, 1},
                                           SheetCase{"many_pages", true, 2, 1, 48, false, 2},
                                           SheetCase{"whole_frames_many_pages", false, 0, 0, 64, true, 6}),
                         [](const ::testing::TestParamInfo<SheetCase>& info) { return info.param.name; });

TEST_F(Sheet, TrimsToThePixelsThatDifferFromTheBackground) {
  const int background = makecol(10, 20, 30);
  const auto frames = WalkFrames(background);
  SheetOptions options;
  options.trim = true;
  options.background = background;
  PackedSheet sheet;
  ASSERT_EQ(packsheet(Raw(frames), options, sheet), "");
  const SheetFrame& first = sheet.frames[0];
  EXPECT_EQ(first.left, 2);
  EXPECT_EQ(first.top, 1);
  EXPECT_EQ(first.w, 5);
  EXPECT_EQ(first.h, 4);
  EXPECT_TRUE(first.trimmed);
  const SheetFrame& empty = sheet.frames[10];
  EXPECT_EQ(empty.w, 1) << "a frame of background alone keeps one pixel";
  EXPECT_EQ(empty.h, 1);
  EXPECT_FALSE(sheet.frames[11].trimmed) << "a frame that reaches every edge is whole";
}

TEST_F(Sheet, StoresIdenticalFramesOnceWhereverTheyStand) {
  const int background = makecol(10, 20, 30);
  const auto frames = WalkFrames(background);
  SheetOptions options;
  options.trim = true;
  options.background = background;
  PackedSheet sheet;
  ASSERT_EQ(packsheet(Raw(frames), options, sheet), "");
  // Frame 9 holds frame 0's box 18 columns and 9 rows further on, so the two are equal only once
  // trimmed.
  for (int repeat : {8, 9}) {
    const SheetFrame& f = sheet.frames[repeat];
    EXPECT_EQ(f.sameas, 0) << "frame " << repeat;
    EXPECT_EQ(f.page, sheet.frames[0].page);
    EXPECT_EQ(f.x, sheet.frames[0].x);
    EXPECT_EQ(f.y, sheet.frames[0].y);
  }
  EXPECT_EQ(sheet.frames[9].left, 20) << "a repeat elsewhere keeps where it stands";
  EXPECT_EQ(sheet.frames[9].top, 10);
  // These boxes all differ in size, so none may pass for a repeat; -1 marks a frame that repeats
  // no other.
  for (int k = 1; k < 8; ++k) EXPECT_EQ(sheet.frames[k].sameas, -1) << "frame " << k;
}

TEST_F(Sheet, ExtrusionRepeatsTheEdgePixels) {
  const int background = makecol(10, 20, 30);
  const auto frames = WalkFrames(background);
  SheetOptions options;
  options.trim = true;
  options.extrude = 2;
  options.background = background;
  PackedSheet sheet;
  ASSERT_EQ(packsheet(Raw(frames), options, sheet), "");
  for (const SheetFrame& f : sheet.frames) {
    const MAS::Bitmap& page = *sheet.pages[f.page];
    for (int d = 1; d <= 2; ++d) {
      // The top-left corner's pixel reaches diagonally out, and each edge straight out.
      EXPECT_EQ(PixelAt(page, f.x - d, f.y - d), PixelAt(page, f.x, f.y));
      EXPECT_EQ(PixelAt(page, f.x + f.w - 1 + d, f.y + f.h - 1), PixelAt(page, f.x + f.w - 1, f.y + f.h - 1));
      // Halving the width also works for the frame trimmed to 1 x 1: 1 / 2 is 0, its only column.
      EXPECT_EQ(PixelAt(page, f.x + f.w / 2, f.y + f.h - 1 + d), PixelAt(page, f.x + f.w / 2, f.y + f.h - 1));
    }
  }
}

TEST_F(Sheet, RefusesAFrameLargerThanAPage) {
  // Every frame is 40 wide and a page may be 32 at most. Any message counts as a refusal; its
  // words are not checked.
  const auto frames = WalkFrames(0);
  SheetOptions options;
  options.limits.maxsize = 32;
  PackedSheet sheet;
  EXPECT_NE(packsheet(Raw(frames), options, sheet), "");
}

}  // namespace
