// The PNG writer: files load back with the pixels a 24-bit copy of the
// picture holds, for a table of sizes, colour depths and contents; a strip
// wider than this program reads decodes in another reader; and every chunk
// carries a right CRC and the IDAT chunks together hold one zlib stream of
// the filtered rows, which stb_image, checking neither, would not notice.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "rgb.h"

namespace {

using MAS::PictureFormat;

class PngFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
  }
  void TearDown() override {
    std::remove(path_.c_str());
    allegro_exit();
  }

  // A file of each test's own: ctest runs the tests side by side.
  const std::string path_ =
      ::testing::TempDir() + "png_file_test_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png";
};

std::vector<unsigned char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

enum class Content { NOISE, FLAT, MASK };

BITMAP* Picture(int depth, int w, int h, Content content) {
  BITMAP* b = create_bitmap_ex(depth, w, h);
  std::mt19937 random(static_cast<unsigned>(w * 31 + h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int c = makecol_depth(depth, 255, 0, 255);
      if (content == Content::NOISE) c = makecol_depth(depth, random() & 255, random() & 255, random() & 255);
      if (content == Content::FLAT) c = makecol_depth(depth, 30, 140, 220);
      putpixel(b, x, y, c);
    }
  return b;
}

TEST_F(PngFile, FilesLoadBackWithThePicturesPixels) {
  // Odd widths leave rows of any length; the widest row this program reads
  // goes through more compressed bytes than one IDAT chunk holds.
  const std::pair<int, int> sizes[] = {{1, 1}, {2, 3}, {3, 2}, {5, 4}, {63, 2}, {1001, 3}, {16384, 7}};
  const std::pair<const char*, Content> contents[] = {
      {"noise", Content::NOISE}, {"flat", Content::FLAT}, {"mask colour", Content::MASK}};
  for (int depth : {32, 24, 16, 15}) {
    for (const auto& [w, h] : sizes)
      for (const auto& [what, content] : contents) {
        SCOPED_TRACE(testing::Message() << w << " x " << h << " " << what << " at " << depth << " bits");
        BITMAP* picture = Picture(depth, w, h, content);
        ASSERT_TRUE(MAS::WritePicture(path_.c_str(), picture, PictureFormat::PNG));
        MAS::PictureRead read = MAS::ReadPicture(path_.c_str());
        ASSERT_NE(read.bitmap, nullptr) << read.failure;
        ASSERT_EQ(read.bitmap->w, w);
        ASSERT_EQ(read.bitmap->h, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) ASSERT_EQ(PixelAt(read.bitmap, x, y), PixelAt(picture, x, y)) << x << "," << y;
        destroy_bitmap(read.bitmap);
        destroy_bitmap(picture);
      }
  }
}

// The editor's strip of 256 frames is wider than any picture this program
// reads back; other programs read it whole.
TEST_F(PngFile, AStripWiderThanThisProgramReadsDecodesElsewhere) {
  BITMAP* strip = Picture(32, 51200, 3, Content::NOISE);
  ASSERT_TRUE(MAS::WritePicture(path_.c_str(), strip, PictureFormat::PNG));
  const std::vector<unsigned char> file = Bytes(path_);
  int w = 0, h = 0, channels = 0;
  std::unique_ptr<stbi_uc, void (*)(void*)> rgb(
      stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 3), stbi_image_free);
  ASSERT_TRUE(rgb);
  ASSERT_EQ(w, 51200);
  ASSERT_EQ(h, 3);
  EXPECT_EQ(channels, 3);  // no alpha
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = rgb.get() + 3 * (y * w + x);
      ASSERT_EQ((Rgb{p[0], p[1], p[2]}), PixelAt(strip, x, y)) << x << "," << y;
    }
  destroy_bitmap(strip);
}

std::uint32_t Be32(const unsigned char* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

TEST_F(PngFile, ChunksCarryTheirCrcAndTheRowsInflateWhole) {
  constexpr int kW = 400, kH = 300;  // noise: more than one IDAT chunk
  BITMAP* picture = Picture(32, kW, kH, Content::NOISE);
  ASSERT_TRUE(MAS::WritePicture(path_.c_str(), picture, PictureFormat::PNG));
  destroy_bitmap(picture);
  const std::vector<unsigned char> file = Bytes(path_);
  const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  ASSERT_GE(file.size(), 8u);
  ASSERT_TRUE(std::equal(signature, signature + 8, file.begin()));
  std::vector<std::string> types;
  std::vector<unsigned char> idat;
  for (std::size_t at = 8; at < file.size();) {
    ASSERT_LE(at + 12, file.size());
    const std::uint32_t length = Be32(&file[at]);
    ASSERT_LE(at + 12 + length, file.size());
    const std::string type(&file[at + 4], &file[at + 8]);
    SCOPED_TRACE(type + " at " + std::to_string(at));
    EXPECT_EQ(Be32(&file[at + 8 + length]), crc32(0, &file[at + 4], 4 + length));
    if (type == "IDAT") idat.insert(idat.end(), &file[at + 8], &file[at + 8 + length]);
    if (type == "IHDR") {
      ASSERT_EQ(length, 13u);
      EXPECT_EQ(Be32(&file[at + 8]), std::uint32_t(kW));
      EXPECT_EQ(Be32(&file[at + 12]), std::uint32_t(kH));
      EXPECT_EQ(file[at + 16], 8);  // bits a channel
      EXPECT_EQ(file[at + 17], 2);  // RGB
    }
    types.push_back(type);
    at += 12 + length;
  }
  ASSERT_GE(types.size(), 4u);
  EXPECT_EQ(types.front(), "IHDR");
  EXPECT_EQ(types.back(), "IEND");
  for (std::size_t i = 1; i + 1 < types.size(); ++i) EXPECT_EQ(types[i], "IDAT");
  // One filter byte and three bytes a pixel a row, and nothing more.
  const uLongf rows_bytes = kH * (1 + 3 * kW);
  std::vector<unsigned char> rows(rows_bytes + 1);
  uLongf inflated = rows.size();
  ASSERT_EQ(uncompress(rows.data(), &inflated, idat.data(), idat.size()), Z_OK);
  EXPECT_EQ(inflated, rows_bytes);
}

}  // namespace
