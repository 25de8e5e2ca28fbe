// Picture files: every file of the shared corpus (good, odd and broken BMP,
// TGA and PCX files from other projects' test suites) loads or is refused
// cleanly; a golden table pins outcome, size and colours for the files that
// exercise each reader's hard cases; pictures survive a save and a load.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/bitmap.h"
#include "kit/picture_file.h"
#include "tests/file_size_limit.h"

// loadpng leaks its write structures when a write fails half way, as the
// failing writes below make it; the leak is the library's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libloadpng.so\n"; }

namespace {

namespace fs = std::filesystem;
using MAS::Bitmap;
using MAS::Error;

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
  }
  void TearDown() override { allegro_exit(); }

  static std::string Corpus(const std::string& relative) { return CUTOUT_CORPUS_DIR "/" + relative; }
  static std::string Temp(const std::string& name) { return ::testing::TempDir() + "picture_test_" + name; }
};

TEST_F(PictureTest, EveryCorpusFileLoadsOrIsRefusedCleanly) {
  ASSERT_TRUE(fs::is_directory(CUTOUT_CORPUS_DIR));
  bool any = false;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(CUTOUT_CORPUS_DIR)) {
    if (!entry.is_regular_file()) continue;
    any = true;
    SCOPED_TRACE(entry.path().string());
    Bitmap picture(4, 4);  // a failed load must not leave this behind
    const Error e = picture.Load(entry.path().c_str());
    if (e.GetType() == Error::NONE) {
      ASSERT_TRUE(picture);
      EXPECT_TRUE(is_memory_bitmap(picture));
      EXPECT_EQ(bitmap_color_depth(picture), 32);
      EXPECT_TRUE(MAS::PictureSizeAllowed(picture.w(), picture.h()));
    } else {
      EXPECT_EQ(e.GetType(), Error::LOAD_FILE);
      EXPECT_FALSE(picture);
    }
  }
  EXPECT_TRUE(any) << "the corpus is empty";
}

struct Pixel {
  int x, y, r, g, b;
};

struct Golden {
  const char* file;
  Error::Type outcome;
  int w, h;
  std::vector<Pixel> pixels;
};

constexpr int M = 255;  // with 0, 255: the mask colour, where the file is transparent

const Golden kGolden[] = {
    // One run-length picture whose packets cross scanlines, stored from each
    // corner in turn: only the orientation bits differ between the files.
    {"image-rs/tests/images/tga/testsuite/bottom_left.tga", Error::NONE, 75, 70,
     {{74, 0, 76, 153, 190}, {0, 0, M, 0, M}, {0, 69, M, 0, M}, {74, 69, M, 0, M}}},
    {"image-rs/tests/images/tga/testsuite/bottom_right.tga", Error::NONE, 75, 70,
     {{0, 0, 76, 153, 190}, {74, 0, M, 0, M}, {0, 69, M, 0, M}, {74, 69, M, 0, M}}},
    {"image-rs/tests/images/tga/testsuite/top_left.tga", Error::NONE, 75, 70,
     {{74, 69, 76, 153, 190}, {0, 0, M, 0, M}, {74, 0, M, 0, M}, {0, 69, M, 0, M}}},
    {"image-rs/tests/images/tga/testsuite/top_right.tga", Error::NONE, 75, 70,
     {{0, 69, 76, 153, 190}, {0, 0, M, 0, M}, {74, 0, M, 0, M}, {74, 69, M, 0, M}}},
    // Alpha below 128 becomes the mask colour, in colour and in grey.
    {"pillow/Tests/images/tga/common/200x32_rgba_tl_raw.tga", Error::NONE, 200, 32,
     {{0, 0, 9, 41, 4}, {100, 16, M, 0, M}, {140, 20, 127, 104, 253}, {199, 31, 93, 130, 2}}},
    {"pillow/Tests/images/tga/common/200x32_la_bl_rle.tga", Error::NONE, 200, 32,
     {{0, 0, 0, 0, 0}, {100, 16, M, 0, M}, {20, 10, 159, 159, 159}}},
    // A colour map that starts at entry 39.
    {"image-rs/tests/images/tga/testsuite/cmap_offset.tga", Error::NONE, 12, 6,
     {{0, 0, 3, 57, 250}, {11, 5, 252, 47, 3}, {5, 3, 150, 147, 170}}},
    {"pillow/Tests/images/cross_scan_line_truncated.tga", Error::LOAD_FILE, 0, 0, {}},
    // 8-bit paletted, stored bottom-up and top-down: the same picture.
    {"pillow/Tests/images/bmp/g/pal8.bmp", Error::NONE, 127, 64,
     {{0, 0, 255, 0, 0}, {126, 63, 102, 85, 102}, {64, 32, 255, 255, 255}, {10, 50, 51, 85, 102}}},
    {"pillow/Tests/images/bmp/g/pal8topdown.bmp", Error::NONE, 127, 64,
     {{0, 0, 255, 0, 0}, {126, 63, 102, 85, 102}, {64, 32, 255, 255, 255}, {10, 50, 51, 85, 102}}},
    // OS/2 palettes of 2, 16 and 256 three-byte entries.
    {"image-rs/tests/images/bmp/images/Core_1_Bit.bmp", Error::NONE, 435, 353,
     {{0, 0, 0, 0, 0}, {160, 160, 255, 255, 255}}},
    {"image-rs/tests/images/bmp/images/Core_4_Bit.bmp", Error::NONE, 435, 353,
     {{0, 0, 128, 128, 0}, {34, 319, 0, 0, 255}, {200, 200, 0, 255, 0}}},
    {"image-rs/tests/images/bmp/images/Core_8_Bit.bmp", Error::NONE, 435, 353,
     {{0, 0, 192, 128, 64}, {38, 315, 0, 0, 255}, {200, 200, 32, 192, 64}, {434, 352, 128, 0, 0}}},
    // Indices past the end of the palette read as black.
    {"pillow/Tests/images/bmp/b/pal8badindex.bmp", Error::NONE, 127, 64, {{0, 0, 255, 0, 0}, {8, 0, 0, 0, 0}}},
    // 16 bits with a one-bit alpha.
    {"image-rs/tests/images/bmp/images/V5_A1_R5_G5_B5.bmp", Error::NONE, 16, 16,
     {{0, 0, 0, 0, 0}, {1, 0, M, 0, M}, {15, 15, 239, 239, 239}}},
    {"image-rs/tests/bad/bmp/Bad_height.bmp", Error::LOAD_FILE, 0, 0, {}},
    {"image-rs/tests/bad/bmp/Bad_shortfile.bmp", Error::LOAD_FILE, 0, 0, {}},
    {"image-rs/tests/bad/bmp/Bad_clrsUsed.bmp", Error::LOAD_FILE, 0, 0, {}},
    // Paletted PCX at the palette's full precision, and RGB PCX.
    {"image-rs/tests/images/pcx/images/256-palette.pcx", Error::NONE, 435, 353,
     {{0, 0, 74, 110, 112}, {296, 0, 63, 56, 79}, {200, 200, 32, 66, 52}, {434, 352, 22, 65, 1}}},
    {"image-rs/tests/images/pcx/images/24bit.pcx", Error::NONE, 435, 353,
     {{0, 0, 76, 114, 116}, {296, 0, 64, 59, 87}, {200, 200, 27, 63, 47}, {434, 352, 21, 63, 0}}},
    {"pillow/Tests/images/p_4_planes.pcx", Error::LOAD_FILE, 0, 0, {}},
};

TEST_F(PictureTest, GoldenFilesLoadAsExpected) {
  for (const Golden& golden : kGolden) {
    SCOPED_TRACE(golden.file);
    Bitmap picture;
    EXPECT_EQ(picture.Load(Corpus(golden.file).c_str()).GetType(), golden.outcome);
    EXPECT_EQ(picture.w(), golden.w);
    EXPECT_EQ(picture.h(), golden.h);
    if (!picture) continue;
    for (const Pixel& p : golden.pixels) {
      SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
      const int c = getpixel(picture, p.x, p.y);
      EXPECT_EQ(getr(c), p.r);
      EXPECT_EQ(getg(c), p.g);
      EXPECT_EQ(getb(c), p.b);
    }
  }
}

TEST_F(PictureTest, MissingFileIsNoFile) {
  Bitmap picture;
  EXPECT_EQ(picture.Load("/nonexistent/picture.png").GetType(), Error::NO_FILE);
  EXPECT_EQ(picture.Load("").GetType(), Error::NO_FILE);
  EXPECT_EQ(picture.Load(CUTOUT_CORPUS_DIR).GetType(), Error::LOAD_FILE);  // a directory
  EXPECT_FALSE(picture);
}

// Headers claiming huge pictures, with no pixel data behind them.
class HeaderBytes {
 public:
  explicit HeaderBytes(std::size_t size) : bytes_(size, 0) {}
  HeaderBytes& Set(std::size_t at, std::initializer_list<unsigned char> values) {
    std::copy(values.begin(), values.end(), bytes_.begin() + at);
    return *this;
  }
  HeaderBytes& Le16(std::size_t at, std::uint32_t v) { return Set(at, {Byte(v, 0), Byte(v, 1)}); }
  HeaderBytes& Le32(std::size_t at, std::uint32_t v) { return Set(at, {Byte(v, 0), Byte(v, 1), Byte(v, 2), Byte(v, 3)}); }
  HeaderBytes& Be32(std::size_t at, std::uint32_t v) { return Set(at, {Byte(v, 3), Byte(v, 2), Byte(v, 1), Byte(v, 0)}); }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  static unsigned char Byte(std::uint32_t v, int i) { return (v >> (8 * i)) & 0xFF; }
  std::vector<unsigned char> bytes_;
};

HeaderBytes Bmp(std::int32_t w, std::int32_t h) {
  return HeaderBytes(54).Set(0, {'B', 'M'}).Le32(10, 54).Le32(14, 40).Le32(18, w).Le32(22, h).Le16(26, 1).Le16(28, 24);
}

HeaderBytes Png(std::uint32_t w, std::uint32_t h) {
  return HeaderBytes(33)
      .Set(0, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})
      .Be32(8, 13)
      .Set(12, {'I', 'H', 'D', 'R'})
      .Be32(16, w)
      .Be32(20, h)
      .Set(24, {8, 6});  // 8 bits, RGBA
}

HeaderBytes Tga(std::uint32_t w, std::uint32_t h) { return HeaderBytes(18).Set(2, {2}).Le16(12, w).Le16(14, h).Set(16, {32}); }

HeaderBytes Pcx(std::uint32_t w, std::uint32_t h) {
  return HeaderBytes(128).Set(0, {10, 5, 1, 8}).Le16(8, w - 1).Le16(10, h - 1).Set(65, {3}).Le16(66, w);
}

TEST_F(PictureTest, OversizedPicturesAreRefusedBeforeDecoding) {
  const struct {
    const char* what;
    HeaderBytes header;
  } headers[] = {
      {"BMP 100000 x 100000", Bmp(100000, 100000)},
      {"BMP 100000 x 100000 top-down", Bmp(100000, -100000)},
      {"BMP of 81 M pixels", Bmp(9000, 9000)},
      {"PNG 16385 wide", Png(16385, 1)},
      {"PNG of 81 M pixels", Png(9000, 9000)},
      {"TGA 16385 wide", Tga(16385, 1)},
      {"TGA of 81 M pixels", Tga(9000, 9000)},
      {"PCX 16385 wide", Pcx(16385, 1)},
      {"PCX of 81 M pixels", Pcx(9000, 9000)},
  };
  for (const auto& [what, header] : headers) {
    SCOPED_TRACE(what);
    const MAS::DecodedPicture picture = MAS::DecodePicture(header.bytes().data(), header.bytes().size());
    EXPECT_EQ(picture.bitmap, nullptr);
    EXPECT_STREQ(picture.failure, "picture too large");
  }

  const std::string path = Temp("huge.bmp");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(Bmp(100000, 100000).bytes().data(), 1, 54, f);
  std::fclose(f);
  Bitmap picture;
  EXPECT_EQ(picture.Load(path.c_str()).GetType(), Error::LOAD_FILE);
  std::remove(path.c_str());
}

// A small picture with every channel varying, and the mask colour in a corner.
void Paint(Bitmap& picture) {
  for (int y = 0; y < picture.h(); ++y)
    for (int x = 0; x < picture.w(); ++x) putpixel(picture, x, y, makecol(x * 36, y * 60, 255 - x * y * 10));
  putpixel(picture, 0, 0, makecol(255, 0, 255));
}

void ExpectSamePixels(const Bitmap& expected, const Bitmap& actual) {
  ASSERT_EQ(actual.w(), expected.w());
  ASSERT_EQ(actual.h(), expected.h());
  for (int y = 0; y < expected.h(); ++y) {
    for (int x = 0; x < expected.w(); ++x) {
      SCOPED_TRACE(testing::Message() << "pixel " << x << "," << y);
      const int want = getpixel(expected, x, y), got = getpixel(actual, x, y);
      EXPECT_EQ(getr(got), getr(want));
      EXPECT_EQ(getg(got), getg(want));
      EXPECT_EQ(getb(got), getb(want));
    }
  }
}

TEST_F(PictureTest, SavedPicturesLoadBackUnchanged) {
  Bitmap original(7, 5);
  Paint(original);
  for (const char* name : {"round.bmp", "round.tga", "round.pcx", "round.png", "ROUND.PNG"}) {
    SCOPED_TRACE(name);
    const std::string path = Temp(name);
    ASSERT_TRUE(original.Save(path.c_str()));
    Bitmap loaded;
    ASSERT_EQ(loaded.Load(path.c_str()).GetType(), Error::NONE);
    ExpectSamePixels(original, loaded);
    std::remove(path.c_str());
  }
}

std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::vector<unsigned char> bytes(fs::file_size(path));
  FILE* f = std::fopen(path.c_str(), "rb");
  EXPECT_NE(f, nullptr) << path;
  if (f) {
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    std::fclose(f);
  }
  return bytes;
}

TEST_F(PictureTest, SavingNeedsAPictureAndWritesBmpForOtherNames) {
  Bitmap original(3, 3);
  Paint(original);
  for (const char* name : {"picture.gif", "picture"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(original.Save(Temp(name).c_str()));
    const std::vector<unsigned char> file = ReadBytes(Temp(name));
    EXPECT_EQ(std::string(file.begin(), file.begin() + 2), "BM");
    Bitmap loaded;
    ASSERT_EQ(loaded.Load(Temp(name).c_str()).GetType(), Error::NONE);
    ExpectSamePixels(original, loaded);
    std::remove(Temp(name).c_str());
  }
  EXPECT_FALSE(Bitmap().Save(Temp("empty.png").c_str()));
  EXPECT_FALSE(original.Save("/nonexistent/picture.png"));
}

// A disk that fills up is found out at whatever point the write fails,
// the last bytes of the file included.
TEST_F(PictureTest, AWriteThatFailsIsReportedWhereverItFails) {
  Bitmap noise(120, 120);
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) noise.PutPixel(x, y, makecol(rand() & 255, rand() & 255, rand() & 255));
  for (const char* name : {"full.bmp", "full.tga", "full.pcx", "full.png"}) {
    SCOPED_TRACE(name);
    const std::string path = Temp(name);
    ASSERT_TRUE(noise.Save(path.c_str()));
    const rlim_t size = fs::file_size(path);
    for (rlim_t limit : {rlim_t{0}, size / 2, size - 1}) {
      FileSizeLimit full(limit);
      EXPECT_FALSE(noise.Save(path.c_str())) << "limit " << limit << " of " << size;
    }
    std::remove(path.c_str());
  }
}

// A file cut short is refused, unless the bytes cut off carried nothing
// (padding, a checksum after the last chunk): then it is the whole picture.
void ExpectRefusedOrWhole(const std::vector<unsigned char>& file, std::size_t length) {
  SCOPED_TRACE(testing::Message() << "cut to " << length << " of " << file.size() << " bytes");
  // A copy of its own, so that the sanitizer sees where the data ends.
  const std::vector<unsigned char> cut(file.begin(), file.begin() + length);
  Bitmap picture, whole;
  picture.Adopt(MAS::DecodePicture(cut.data(), cut.size()).bitmap);
  if (!picture) return;
  whole.Adopt(MAS::DecodePicture(file.data(), file.size()).bitmap);
  ExpectSamePixels(whole, picture);
}

TEST_F(PictureTest, FilesCutShortAreRefused) {
  Bitmap original(7, 5);
  Paint(original);
  std::vector<std::vector<unsigned char>> files;
  for (const char* name : {"cut.bmp", "cut.tga", "cut.pcx", "cut.png"}) {
    ASSERT_TRUE(original.Save(Temp(name).c_str()));
    files.push_back(ReadBytes(Temp(name)));
    std::remove(Temp(name).c_str());
  }
  for (const char* name : {"image-rs/tests/images/bmp/images/Info_8_Bit.bmp",
                           "image-rs/tests/images/tga/testsuite/cmap_offset.tga",
                           "image-rs/tests/images/tga/testsuite/b5-unused-cmap.tga"})
    files.push_back(ReadBytes(Corpus(name)));
  for (const std::vector<unsigned char>& file : files)
    for (std::size_t length = 0; length < file.size(); ++length) ExpectRefusedOrWhole(file, length);

  // The 256 colours at the end of a paletted PCX.
  const std::vector<unsigned char> pcx = ReadBytes(Corpus("pillow/Tests/images/odd_stride.pcx"));
  for (std::size_t missing : {1, 300, 768}) {
    const std::vector<unsigned char> cut(pcx.begin(), pcx.end() - missing);
    EXPECT_EQ(MAS::DecodePicture(cut.data(), cut.size()).bitmap, nullptr) << missing << " bytes missing";
  }
}

TEST_F(PictureTest, FormatComesFromContentNotName) {
  Bitmap original(6, 4);
  Paint(original);
  const std::string png = Temp("really_png.png"), misnamed = Temp("really_png.pcx");
  ASSERT_TRUE(original.Save(png.c_str()));
  fs::rename(png, misnamed);
  Bitmap loaded;
  ASSERT_EQ(loaded.Load(misnamed.c_str()).GetType(), Error::NONE);
  ExpectSamePixels(original, loaded);
  std::remove(misnamed.c_str());
}

TEST_F(PictureTest, LoadsAtSixteenBitsWithTheMaskKept) {
  set_color_depth(16);
  Bitmap picture;
  ASSERT_EQ(picture.Load(Corpus("pillow/Tests/images/tga/common/200x32_rgba_tl_raw.tga").c_str()).GetType(),
            Error::NONE);
  EXPECT_EQ(bitmap_color_depth(picture), 16);
  const int transparent = picture.GetPixel(100, 16);
  EXPECT_EQ(getr(transparent), 255);
  EXPECT_EQ(getg(transparent), 0);
  EXPECT_EQ(getb(transparent), 255);
  const int opaque = picture.GetPixel(140, 20);  // 127, 104, 253 in the file
  EXPECT_NEAR(getr(opaque), 127, 8);
  EXPECT_NEAR(getg(opaque), 104, 4);
  EXPECT_NEAR(getb(opaque), 253, 8);
}

}  // namespace
