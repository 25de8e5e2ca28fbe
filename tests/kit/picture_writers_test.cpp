// The picture writers: BMP, TGA and PCX files are byte for byte those
// Allegro's save_bmp, save_tga and save_pcx make of a 24-bit copy of the
// picture (what this program wrote before it had writers of its own), for a
// table of sizes and contents that take each format down its edges; a
// picture a format cannot hold is refused; and a write that fails once, at
// any point of the file, fails the whole picture with the system's reason.
#include <allegro.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;
using MAS::PictureFormat;

class PictureWriters : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0); }
  void TearDown() override {
    for (const std::string& path : written_) std::remove(path.c_str());
    allegro_exit();
  }

  std::string Temp(const std::string& name) {
    written_.push_back(::testing::TempDir() + "picture_writers_" + name);
    return written_.back();
  }

 private:
  std::vector<std::string> written_;
};

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Rgb {
  int r, g, b;
};

using Content = std::function<Rgb(int x, int y)>;

BITMAP* Picture(int depth, int w, int h, const Content& content) {
  BITMAP* b = create_bitmap_ex(depth, w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Rgb c = content(x, y);
      putpixel(b, x, y, makecol_depth(depth, c.r, c.g, c.b));
    }
  return b;
}

// Seeded by the pixel's place; the Mersenne twister's seeding mixes the
// seed, where a linear generator's first numbers would step evenly from
// pixel to pixel and compress well.
Rgb Noise(int x, int y) {
  std::mt19937 random(static_cast<unsigned>(x * 7919 + y * 104729 + 1));
  return {int(random() & 255), int(random() & 255), int(random() & 255)};
}

// Runs of every length from 1 to 70 along a row, so that PCX runs stop at
// 63 and go on, in bytes that need a count of their own (0xC0 and above)
// and bytes that do not; each channel and each row has its own.
Rgb Runs(int x, int y) {
  int run = 1, start = 0;
  while (start + run <= x) start += run++;
  const int level = (run + y) % 2 ? 0xC0 + run : run;
  return {level, (level + 64 * y) & 255, 255 - level};
}

// Equal bytes through the whole row, across the planes and up to its end.
Rgb Grey(int, int) { return {200, 200, 200}; }
Rgb Mask(int, int) { return {255, 0, 255}; }

struct Format {
  const char* extension;
  PictureFormat format;
  int (*allegros)(const char*, BITMAP*, const RGB*);
};

const Format kAllegrosFormats[] = {
    {"bmp", PictureFormat::BMP, save_bmp},
    {"tga", PictureFormat::TGA, save_tga},
    {"pcx", PictureFormat::PCX, save_pcx},
};

TEST_F(PictureWriters, FilesAreByteForByteAllegrosOfATwentyFourBitCopy) {
  // Odd widths pad BMP rows by 1 to 3 bytes; 63, 64, 65 and 127 put PCX
  // runs of equal pixels at and past a count's limit; 1000 is a wide strip.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {4, 1}, {5, 4},
                                       {63, 2}, {64, 1}, {65, 3}, {127, 2}, {1000, 3}};
  const std::pair<const char*, Content> contents[] = {
      {"noise", Noise}, {"runs", Runs}, {"grey", Grey}, {"mask colour", Mask}};
  for (int depth : {32, 24, 16, 15}) {
    set_color_depth(depth);
    for (const auto& [w, h] : sizes)
      for (const auto& [what, content] : contents) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " " << what << " at " << depth << " bits");
        BITMAP* picture = Picture(depth, w, h, content);
        BITMAP* copy = create_bitmap_ex(24, w, h);
        blit(picture, copy, 0, 0, 0, 0, w, h);
        PALETTE palette = {};
        for (const Format& f : kAllegrosFormats) {
          SCOPED_TRACE(f.extension);
          const std::string ours = Temp(std::string("ours.") + f.extension);
          const std::string allegros = Temp(std::string("allegros.") + f.extension);
          ASSERT_TRUE(MAS::WritePicture(ours.c_str(), picture, f.format));
          ASSERT_EQ(f.allegros(allegros.c_str(), copy, palette), 0);
          const std::string expected = Bytes(allegros), actual = Bytes(ours);
          ASSERT_EQ(actual.size(), expected.size());
          ASSERT_TRUE(actual == expected) << "first difference at byte "
                                          << std::mismatch(actual.begin(), actual.end(), expected.begin()).first -
                                                 actual.begin();
        }
        destroy_bitmap(copy);
        destroy_bitmap(picture);
      }
  }
}

TEST_F(PictureWriters, APictureTooLargeForItsFormatIsRefusedBeforeAnythingIsWritten) {
  set_color_depth(32);
  struct Case {
    const char* name;
    int w, h;
    const char* problem;
  } cases[] = {
      {"wide.tga", 65536, 1, "a TGA holds at most 65535 pixels a side"},
      {"tall.tga", 1, 65536, "a TGA holds at most 65535 pixels a side"},
      {"wide.pcx", 65536, 1, "a PCX holds at most 65535 pixels a side"},
      {"tall.pcx", 1, 65536, "a PCX holds at most 65535 pixels a side"},
      {"widest.tga", 65535, 1, nullptr},
      {"widest.pcx", 65535, 1, nullptr},
      {"wide.bmp", 65536, 1, nullptr},
      {"wide.png", 65536, 1, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureFormat format = MAS::PictureFormatOf(c.name);
    const char* problem = MAS::FormatSizeProblem(format, c.w, c.h);
    EXPECT_STREQ(problem, c.problem);
    BITMAP* picture = Picture(32, c.w, c.h, Grey);
    const std::string path = Temp(c.name);
    errno = 0;
    EXPECT_EQ(MAS::WritePicture(path.c_str(), picture, format), problem == nullptr);
    if (problem) {
      EXPECT_EQ(errno, EFBIG);
      EXPECT_FALSE(fs::exists(path));
    }
    destroy_bitmap(picture);
  }
}

// The first write, one in the middle and the last, each failing once while
// the others go through: the picture is not written, and the writers stop
// at the failure and keep its error.
TEST_F(PictureWriters, AWriteThatFailsOnceFailsThePictureWhereverItComes) {
  set_color_depth(32);
  BITMAP* picture = Picture(32, 300, 200, Noise);
  for (const char* name : {"once.bmp", "once.tga", "once.pcx", "once.png"}) {
    const std::string path = Temp(name);
    const PictureFormat format = MAS::PictureFormatOf(name);
    const long writes = CountWrites([&] { ASSERT_TRUE(MAS::WritePicture(path.c_str(), picture, format)); });
    ASSERT_GT(writes, 2) << name;
    for (long nth : {1L, writes / 2, writes}) {
      for (int error : {ENOSPC, EIO}) {
        SCOPED_TRACE(testing::Message() << name << ": write " << nth << " of " << writes << " fails with "
                                        << std::strerror(error));
        WriteFault fault(nth, error);
        bool written = true;
        int reason = 0;
        const long tried = CountWrites([&] {
          written = MAS::WritePicture(path.c_str(), picture, format);
          reason = errno;
        });
        EXPECT_TRUE(fault.happened());
        EXPECT_FALSE(written);
        EXPECT_EQ(reason, error);
        EXPECT_EQ(tried, nth);
      }
    }
  }
  destroy_bitmap(picture);
}

}  // namespace
