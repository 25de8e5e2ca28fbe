// Packing rectangles onto pages: every rectangle placed once, inside its
// page, on no other; pages within the size asked, powers of two when asked;
// a rectangle larger than a page refused.
#include "sprite/rect_packing.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

// What every packing must be, whatever the sizes: each non-empty rectangle
// inside its page and overlapping no other of the same page.
void ExpectSound(const std::vector<PackSize>& sizes, const PackLimits& limits, const PackedPages& packed) {
  // A fatal assertion in a void helper returns only from the helper, so the calling test carries
  // on after it. The equal counts are what let the loop below index places by rectangle.
  ASSERT_EQ(packed.places.size(), sizes.size());
  for (const PackSize& page : packed.pages) {
    EXPECT_LE(page.w, limits.maxsize);
    EXPECT_LE(page.h, limits.maxsize);
    if (limits.powerOfTwo) {
      // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is
      // 296. A side of 0 would pass too.
      EXPECT_EQ(page.w & (page.w - 1), 0) << page.w;
      EXPECT_EQ(page.h & (page.h - 1), 0) << page.h;
    }
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // An empty rectangle covers no pixel, so whatever place it was given goes unchecked.
    if (sizes[i].w == 0 || sizes[i].h == 0) continue;
    const PackPlace& a = packed.places[i];
    ASSERT_GE(a.page, 0);
    // Fatal, because the page number is used as an index into the pages just below.
    ASSERT_LT(a.page, int(packed.pages.size()));
    EXPECT_GE(a.x, 0);
    EXPECT_GE(a.y, 0);
    EXPECT_LE(a.x + sizes[i].w, packed.pages[a.page].w) << "rectangle " << i;
    EXPECT_LE(a.y + sizes[i].h, packed.pages[a.page].h) << "rectangle " << i;
    for (std::size_t j = i + 1; j < sizes.size(); ++j) {
      const PackPlace& b = packed.places[j];
      if (sizes[j].w == 0 || sizes[j].h == 0 || a.page != b.page) continue;
      // Touching edges count as apart: with a at x 0 and 32 wide, b may start at x 32. Starting j
      // at i + 1 looks at each pair once.
      bool apart = a.x + sizes[i].w <= b.x || b.x + sizes[j].w <= a.x || a.y + sizes[i].h <= b.y ||
                   b.y + sizes[j].h <= a.y;
      EXPECT_TRUE(apart) << "rectangles " << i << " and " << j << " overlap";
    }
  }
}

// Both bounds are inclusive, and the width is drawn before the height. The fixed seed repeats the
// same sizes on every run with the same standard library.
std::vector<PackSize> RandomSizes(unsigned seed, int count, int smallest, int largest) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> side(smallest, largest);
  std::vector<PackSize> sizes;
  for (int i = 0; i < count; ++i) sizes.push_back({side(random), side(random)});
  return sizes;
}

struct PackCase {
  const char* name;
  std::vector<PackSize> sizes;
  PackLimits limits;
  int pages;  // expected number of pages
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PackCase.
void PrintTo(const PackCase& c, std::ostream* out) { *out << c.name; }

class Packing : public ::testing::TestWithParam<PackCase> {};

TEST_P(Packing, PlacesEveryRectangleOnTheExpectedPages) {
  const PackCase& c = GetParam();
  PackedPages packed;
  ASSERT_EQ(packrectangles(c.sizes, c.limits, packed), "");
  ExpectSound(c.sizes, c.limits, packed);
  EXPECT_EQ(int(packed.pages.size()), c.pages);
}

// The page counts follow from the sizes: a page of 100 holds 2 x 2 squares of 50, so 40 of them
// need 10 pages. No rectangles at all still gives one page.
INSTANTIATE_TEST_SUITE_P(
    Cases, Packing,
    ::testing::Values(
        PackCase{"one", {{10, 20}}, {}, 1},
        PackCase{"nothing", {}, {}, 1},
        PackCase{"empty rectangles take no room", {{0, 5}, {7, 0}, {3, 3}}, {}, 1},
        PackCase{"equal squares", std::vector<PackSize>(64, {16, 16}), {}, 1},
        PackCase{"a page's exact size", {{64, 64}}, {64, false}, 1},
        PackCase{"four quarters fill a page", {{32, 32}, {32, 32}, {32, 32}, {32, 32}}, {64, false}, 1},
        PackCase{"five quarters need two pages", std::vector<PackSize>(5, {32, 32}), {64, false}, 2},
        PackCase{"many pages", std::vector<PackSize>(40, {50, 50}), {100, false}, 10},
        PackCase{"mixed shapes", RandomSizes(1, 256, 1, 120), {}, 1},
        PackCase{"powers of two", RandomSizes(3, 100, 3, 70), {4096, true}, 1},
        PackCase{"thin strips", {{500, 1}, {1, 500}, {500, 2}, {2, 500}, {3, 3}}, {}, 1}),
    [](const ::testing::TestParamInfo<PackCase>& info) {
      std::string name = info.param.name;
      // Test names may hold only letters, digits and underscores, and must be unique, so two cases
      // must not differ in punctuation alone. "thin strips" becomes thin_strips.
      for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(Packing, FillsSmallPagesWithoutWastingAny) {
  // 200 rectangles averaging 50 x 50 take about 8 pages of 256 x 256.
  std::vector<PackSize> sizes = RandomSizes(2, 200, 10, 90);
  PackedPages packed;
  ASSERT_EQ(packrectangles(sizes, {256, false}, packed), "");
  ExpectSound(sizes, {256, false}, packed);
  long area = 0;
  for (const PackSize& s : sizes) area += long(s.w) * s.h;
  // The division rounds down: an area of 500000 gives 7, so up to 9 pages pass.
  EXPECT_LE(long(packed.pages.size()), area / (256 * 256) + 2);
}

TEST(Packing, PowerOfTwoPagesStayWithinTheLargestPowerThatFits) {
  std::vector<PackSize> sizes = RandomSizes(4, 30, 3, 70);
  PackedPages packed;
  ASSERT_EQ(packrectangles(sizes, {300, true}, packed), "");
  for (const PackSize& page : packed.pages) {
    EXPECT_LE(page.w, 256);
    EXPECT_LE(page.h, 256);
  }
}

TEST(Packing, RefusesARectangleLargerThanAPage) {
  PackedPages packed;
  EXPECT_EQ(packrectangles({{10, 10}, {65, 3}}, {64, false}, packed),
            "a frame of 65 x 3 pixels is larger than a page of at most 64 pixels a side");
  // 260 is within the 300 asked for but not within 256, the largest power of two below it.
  EXPECT_NE(packrectangles({{260, 10}}, {300, true}, packed), "") << "a power-of-two page is at most 256 here";
}

TEST(Packing, WastesLittleOfOnePage) {
  // The sizes of trimmed frames: every one different.
  for (unsigned seed : {5u, 6u, 7u}) {
    std::vector<PackSize> sizes = RandomSizes(seed, 256, 8, 140);
    PackedPages packed;
    ASSERT_EQ(packrectangles(sizes, {}, packed), "");
    ASSERT_EQ(packed.pages.size(), 1u);
    double area = 0;
    for (const PackSize& s : sizes) area += double(s.w) * s.h;
    // The page may have at most 15 % more area than the rectangles: 1150000 pixels for 1000000
    // covered.
    EXPECT_LE(double(packed.pages[0].w) * packed.pages[0].h / area, 1.15) << "seed " << seed;
  }
}

}  // namespace
