// Picture files: tiny files that the tests write byte by byte, each taking a
// reader down one of its hard paths, load as a golden table says; files cut
// short, missing files and folders are refused; pictures survive a save and
// a load. Where the shared corpus of real files (good, odd and broken BMP,
// TGA and PCX files from other projects' test suites) lies beside the
// checkout, every one of its files loads or is refused cleanly and a second
// golden table pins the corpus files of the same hard cases.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "kit/pictures/picture_file.h"
#include "picture_fixtures.h"
#include "rgb.h"
#include "tests/file_size_limit.h"

namespace {

namespace fs = std::filesystem;
using fixtures::FileBytes;
using MAS::Bitmap;
using MAS::Error;

// The corpus found beside the checkout when the build was configured, or "".
const std::string kCorpusDir = CUTOUT_CORPUS_DIR;

class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
  }
  void TearDown() override { allegro_exit(); }

  static std::string Temp(const std::string& name) { return ::testing::TempDir() + "picture_test_" + name; }
};

struct Pixel {
  int x, y;
  Rgb colour;
};

constexpr Rgb M{255, 0, 255};  // the mask colour, where the file is transparent

void ExpectPixels(BITMAP* picture, const std::vector<Pixel>& pixels) {
  for (const Pixel& p : pixels) {
    SCOPED_TRACE(testing::Message() << "pixel " << p.x << "," << p.y);
    EXPECT_EQ(PixelAt(picture, p.x, p.y), p.colour);
  }
}

struct GoldenFixture {
  const char* what;
  FileBytes file;
  const char* failure;  // why it is refused; null when it loads
  int w, h;
  std::vector<Pixel> pixels;
};

TEST_F(PictureTest, GoldenFixturesLoadAsExpected) {
  using namespace fixtures;
  const Rgb P{40, 80, 120}, R{200, 100, 50}, S{10, 20, 250};
  const Rgb C0{10, 20, 30}, C1{200, 100, 0}, C2{0, 160, 255};  // the RLE8 palette
  // Stored rows: 2 0 1 2 2 / 1 _ _ _ _ / _ _ _ 0 0, where _ is left out.
  const auto kRunLength8 = {0u, 3u, 2u, 0u, 1u, 0u,  // three given one by one, and a pad byte
                            2u, 2u,                  // a run of two 2s
                            0u, 0u,                  // the end of the row
                            1u, 1u,                  // a run of one 1
                            0u, 2u, 2u, 1u,          // a jump 2 right and 1 row on
                            2u, 0u,                  // a run of two 0s
                            0u, 1u};                 // the end of the picture
  const GoldenFixture golden[] = {
      // Run-length packets that cross rows, stored from each corner in turn:
      // stored rows P P / P Q / R S, Q transparent.
      {"TGA run-length across rows, from the bottom left", TgaRunLengthAcrossRows(TgaOrigin::BOTTOM_LEFT), nullptr,
       2, 3, {{0, 0, R}, {1, 0, S}, {0, 1, P}, {1, 1, M}, {0, 2, P}, {1, 2, P}}},
      {"TGA run-length across rows, from the bottom right", TgaRunLengthAcrossRows(TgaOrigin::BOTTOM_RIGHT), nullptr,
       2, 3, {{0, 0, S}, {1, 0, R}, {0, 1, M}, {1, 1, P}, {0, 2, P}, {1, 2, P}}},
      {"TGA run-length across rows, from the top left", TgaRunLengthAcrossRows(TgaOrigin::TOP_LEFT), nullptr,
       2, 3, {{0, 0, P}, {1, 0, P}, {0, 1, P}, {1, 1, M}, {0, 2, R}, {1, 2, S}}},
      {"TGA run-length across rows, from the top right", TgaRunLengthAcrossRows(TgaOrigin::TOP_RIGHT), nullptr,
       2, 3, {{0, 0, P}, {1, 0, P}, {0, 1, M}, {1, 1, P}, {0, 2, S}, {1, 2, R}}},
      // Alpha below 128 becomes the mask colour, in colour and in grey.
      {"TGA RGBA", TgaRgbaRaw(), nullptr, 4, 1, {{0, 0, {9, 41, 4}}, {1, 0, {127, 104, 253}}, {2, 0, M}, {3, 0, M}}},
      {"TGA grey and alpha, run-length", TgaGreyAlphaRunLength(), nullptr, 3, 2,
       {{0, 0, {159, 159, 159}}, {1, 0, M}, {2, 0, {77, 77, 77}}, {0, 1, {159, 159, 159}}, {2, 1, {159, 159, 159}}}},
      {"TGA colour map from entry 3", TgaColourMapFromEntryThree(), nullptr, 2, 2,
       {{0, 0, {3, 57, 250}}, {1, 0, {252, 47, 3}}, {0, 1, {150, 147, 170}}, {1, 1, {12, 200, 99}}}},
      {"TGA with an unused colour map", TgaUnusedColourMap(), nullptr, 2, 2,
       {{0, 0, {255, 0, 0}}, {1, 0, {0, 255, 0}}, {0, 1, {0, 0, 255}}, {1, 1, {123, 123, 123}}}},
      {"TGA run-length cut in its last packet", TgaRunLengthCutInLastPacket(), "truncated TGA", 0, 0, {}},
      // 8-bit paletted, stored bottom-up and top-down: the same picture.
      {"BMP 8-bit bottom-up", Bmp8BitPaletted(BmpRows::BOTTOM_UP), nullptr, 3, 2,
       {{0, 0, {255, 0, 0}}, {1, 0, {0, 128, 255}}, {2, 0, {51, 85, 102}}, {0, 1, {255, 255, 255}}, {2, 1, {0, 128, 255}}}},
      {"BMP 8-bit top-down", Bmp8BitPaletted(BmpRows::TOP_DOWN), nullptr, 3, 2,
       {{0, 0, {255, 0, 0}}, {1, 0, {0, 128, 255}}, {2, 0, {51, 85, 102}}, {0, 1, {255, 255, 255}}, {2, 1, {0, 128, 255}}}},
      // OS/2 palettes of 2, 16 and 256 three-byte entries, each used up to
      // its last entry; entry i is (i, 255 - i, 3 i mod 256).
      {"BMP OS/2 1-bit", BmpOs2Core(1), nullptr, 3, 2,
       {{0, 0, {0, 255, 0}}, {1, 0, {1, 254, 3}}, {0, 1, {1, 254, 3}}, {2, 1, {0, 255, 0}}}},
      {"BMP OS/2 4-bit", BmpOs2Core(4), nullptr, 3, 2,
       {{0, 0, {0, 255, 0}}, {1, 0, {15, 240, 45}}, {2, 0, {7, 248, 21}}, {0, 1, {15, 240, 45}}, {2, 1, {1, 254, 3}}}},
      {"BMP OS/2 8-bit", BmpOs2Core(8), nullptr, 3, 2,
       {{1, 0, {255, 0, 253}}, {2, 0, {254, 1, 250}}, {0, 1, {128, 127, 128}}, {2, 1, {255, 0, 253}}}},
      // Indices past the end of the palette read as black.
      {"BMP indices past the palette", BmpIndicesPastPalette(), nullptr, 4, 1,
       {{0, 0, {255, 0, 0}}, {1, 0, {0, 128, 0}}, {2, 0, {0, 0, 0}}, {3, 0, {0, 0, 0}}}},
      {"BMP 16 bits with a one-bit alpha", Bmp16BitOneBitAlpha(), nullptr, 3, 2,
       {{0, 0, {255, 0, 0}}, {1, 0, M}, {2, 0, {239, 239, 239}}, {0, 1, {0, 0, 255}}, {1, 1, {0, 0, 0}},
        {2, 1, {255, 255, 255}}}},
      // Run-length encoded: pixels given one by one (padded to an even
      // count of bytes), runs, a jump and an early end leaving pixels out
      // (transparent), the rows stored from the bottom or the top.
      {"BMP RLE8 bottom-up", BmpRunLength8(BmpRows::BOTTOM_UP, kRunLength8), nullptr, 5, 3,
       {{0, 2, C2}, {1, 2, C0}, {2, 2, C1}, {4, 2, C2}, {0, 1, C1}, {1, 1, M}, {4, 1, M}, {2, 0, M}, {3, 0, C0},
        {4, 0, C0}}},
      {"BMP RLE8 top-down", BmpRunLength8(BmpRows::TOP_DOWN, kRunLength8), nullptr, 5, 3,
       {{0, 0, C2}, {1, 0, C0}, {2, 0, C1}, {4, 0, C2}, {0, 1, C1}, {1, 1, M}, {4, 1, M}, {2, 2, M}, {3, 2, C0},
        {4, 2, C0}}},
      {"BMP RLE4", BmpRunLength4({5, 0x1F, 0, 0, 0, 5, 0x2F, 0x13, 0x30, 0, 0, 1}), nullptr, 5, 2,
       {{0, 1, {16, 239, 7}}, {1, 1, {240, 15, 7}}, {4, 1, {16, 239, 7}}, {0, 0, {32, 223, 7}}, {1, 0, {240, 15, 7}},
        {2, 0, {16, 239, 7}}, {3, 0, {48, 207, 7}}, {4, 0, {48, 207, 7}}}},
      {"BMP RLE8 run past its row", BmpRunLength8(BmpRows::BOTTOM_UP, {6, 1, 0, 1}), "RLE run outside the picture", 0,
       0, {}},
      {"BMP RLE4 run past its row", BmpRunLength4({7, 0x12, 0, 1}), "RLE run outside the picture", 0, 0, {}},
      {"BMP RLE8 pixels past their row", BmpRunLength8(BmpRows::BOTTOM_UP, {3, 1, 0, 3, 0, 1, 2, 0, 0, 1}),
       "RLE pixels outside the picture", 0, 0, {}},
      {"BMP RLE8 run below the last row", BmpRunLength8(BmpRows::BOTTOM_UP, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}),
       "RLE run outside the picture", 0, 0, {}},
      {"BMP RLE8 rows past the last", BmpRunLength8(BmpRows::BOTTOM_UP, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}),
       "RLE rows outside the picture", 0, 0, {}},
      {"BMP RLE8 jump past the picture", BmpRunLength8(BmpRows::BOTTOM_UP, {0, 2, 0, 4, 0, 1}),
       "RLE jump outside the picture", 0, 0, {}},
      {"BMP RLE8 without its end mark", BmpRunLength8(BmpRows::BOTTOM_UP, {5, 1, 0, 0, 5, 1}), "truncated RLE BMP", 0,
       0, {}},
      {"BMP RLE8 pixels cut short", BmpRunLength8(BmpRows::BOTTOM_UP, {0, 5, 1, 2}), "truncated RLE BMP", 0, 0, {}},
      {"BMP of a huge height", BmpHugeHeight(), "picture too large", 0, 0, {}},
      {"BMP cut short", BmpShortFile(), "truncated BMP", 0, 0, {}},
      {"BMP claiming more colours than it stores", BmpBadColoursUsed(), "bad BMP palette size", 0, 0, {}},
      // The palette at its full 8-bit precision, runs over the padding byte
      // and across planes.
      {"PCX 8-bit paletted", Pcx8BitPaletted(), nullptr, 3, 2,
       {{0, 0, {74, 110, 113}}, {1, 0, {74, 110, 113}}, {2, 0, {201, 3, 77}}, {0, 1, {255, 1, 2}}, {1, 1, {63, 57, 79}},
        {2, 1, {63, 57, 79}}}},
      {"PCX 24-bit", Pcx24Bit(), nullptr, 3, 2,
       {{0, 0, {10, 30, 7}}, {1, 0, {20, 30, 8}}, {2, 0, {30, 40, 9}}, {0, 1, {5, 5, 5}}, {2, 1, {7, 7, 7}}}},
      {"PCX of four 1-bit planes", PcxFourPlanes(), "unsupported PCX pixel format", 0, 0, {}},
  };
  for (const GoldenFixture& g : golden) {
    SCOPED_TRACE(g.what);
    Bitmap picture;
    const MAS::DecodedPicture decoded = MAS::DecodePicture(g.file.data(), g.file.size());
    picture.Adopt(decoded.bitmap);
    if (g.failure) {
      EXPECT_STREQ(decoded.failure, g.failure);
      EXPECT_FALSE(picture);
      continue;
    }
    EXPECT_EQ(decoded.failure, nullptr) << decoded.failure;
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture.w(), g.w);
    EXPECT_EQ(picture.h(), g.h);
    ExpectPixels(picture, g.pixels);
  }
}

TEST_F(PictureTest, MissingFileIsNoFileAndAFolderIsUnreadable) {
  Bitmap picture;
  EXPECT_EQ(picture.Load("/nonexistent/picture.png").GetType(), Error::NO_FILE);
  EXPECT_EQ(picture.Load("").GetType(), Error::NO_FILE);
  const std::string folder = Temp("folder.bmp");
  fs::create_directory(folder);
  EXPECT_EQ(picture.Load(folder.c_str()).GetType(), Error::LOAD_FILE);
  fs::remove(folder);
  EXPECT_FALSE(picture);
}

void WriteBytes(const std::string& path, const FileBytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

FileBytes Png(std::uint32_t w, std::uint32_t h) {
  return fixtures::ByteWriter()
      .Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})
      .Be32(13)
      .Text("IHDR")
      .Be32(w)
      .Be32(h)
      .Bytes({8, 6, 0, 0, 0})  // 8 bits, RGBA
      .Be32(0)                 // the checksum, never reached
      .bytes();
}

// A file that cannot be read says why, in the system's words where it has
// them; a named pipe is refused at once rather than waited on.
TEST_F(PictureTest, AFileThatCannotBeReadSaysWhy) {
  const std::string pipe = Temp("pipe.bmp"), loop = Temp("loop.bmp"), folder = Temp("reasons"),
                    text = Temp("text.bmp"), shut = Temp("shut.bmp"), huge = Temp("huge.png"), cut = Temp("cut.bmp");
  WriteBytes(huge, Png(16385, 1));
  WriteBytes(cut, fixtures::BmpShortFile());
  ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
  fs::create_symlink(loop, loop);
  fs::create_directory(folder);
  std::ofstream(text) << "not a picture";
  std::ofstream(shut) << "not to be read";
  fs::permissions(shut, fs::perms::none);
  struct Case {
    std::string path;
    Error::Type error;
    std::string failure;
  };
  std::vector<Case> cases = {
      {Temp("missing.bmp"), Error::NO_FILE, "there is no such file"},
      {text + "/inside.bmp", Error::NO_FILE, "there is no such file"},
      {folder, Error::LOAD_FILE, "it is a folder, not a picture file"},
      {pipe, Error::LOAD_FILE, "it is not a regular file"},
      {"/dev/null", Error::LOAD_FILE, "it is not a regular file"},
      {loop, Error::LOAD_FILE, "it cannot be opened: Too many levels of symbolic links"},
      {text, Error::LOAD_FILE, "it is not a BMP, TGA, PNG or PCX picture that can be read"},
      // A picture that cannot be read says why in its reader's words.
      {huge, Error::LOAD_FILE, "picture too large"},
      {cut, Error::LOAD_FILE, "truncated BMP"},
  };
  // Permissions do not stop root.
  if (access(shut.c_str(), R_OK) != 0)
    cases.push_back({shut, Error::LOAD_FILE, "it cannot be opened: Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const MAS::PictureRead read = MAS::ReadPicture(c.path.c_str());
    EXPECT_EQ(read.bitmap, nullptr);
    EXPECT_EQ(read.error.GetType(), c.error);
    EXPECT_EQ(read.failure, c.failure);
  }
  for (const std::string& path : {pipe, loop, folder, text, shut, huge, cut}) fs::remove(path);
}

// Headers claiming huge pictures, with no pixel data behind them.
FileBytes Bmp(std::int32_t w, std::int32_t h) {
  return fixtures::ByteWriter()
      .Text("BM")
      .Le32(54)
      .Le32(0)
      .Le32(54)
      .Le32(40)
      .Le32(w)
      .Le32(h)
      .Le16(1)
      .Le16(24)
      .Fill(24, 0)
      .bytes();
}


FileBytes Tga(std::uint32_t w, std::uint32_t h) {
  return fixtures::ByteWriter().Bytes({0, 0, 2}).Fill(9, 0).Le16(w).Le16(h).Bytes({32, 0}).bytes();
}

FileBytes Pcx(std::uint32_t w, std::uint32_t h) {
  return fixtures::ByteWriter()
      .Bytes({10, 5, 1, 8})
      .Le32(0)
      .Le16(w - 1)
      .Le16(h - 1)
      .Fill(53, 0)
      .Bytes({3})
      .Le16(w)
      .Fill(60, 0)
      .bytes();
}

TEST_F(PictureTest, OversizedPicturesAreRefusedBeforeDecoding) {
  const struct {
    const char* what;
    FileBytes header;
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
    const MAS::DecodedPicture picture = MAS::DecodePicture(header.data(), header.size());
    EXPECT_EQ(picture.bitmap, nullptr);
    EXPECT_STREQ(picture.failure, "picture too large");
  }

  const std::string path = Temp("huge.bmp");
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(Bmp(100000, 100000).data(), 1, 54, f);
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

TEST_F(PictureTest, PngBytesDecodeBackWithTheMaskTransparent) {
  Bitmap original(7, 5);
  Paint(original);
  const std::string png = MAS::EncodePng(original);
  ASSERT_FALSE(png.empty());
  // Another program reads the mask colour as transparent and the rest as
  // opaque.
  int w = 0, h = 0, channels = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(png.data());
  std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
      stbi_load_from_memory(bytes, static_cast<int>(png.size()), &w, &h, &channels, 4), stbi_image_free);
  ASSERT_TRUE(rgba);
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(rgba.get()[3], 0);
  EXPECT_EQ(rgba.get()[4 * 8 + 3], 255);
  MAS::DecodedPicture decoded = MAS::DecodePicture(bytes, png.size());
  ASSERT_NE(decoded.bitmap, nullptr) << decoded.failure;
  Bitmap loaded;
  loaded.Adopt(decoded.bitmap);
  ExpectSamePixels(original, loaded);
  EXPECT_EQ(MAS::EncodePng(nullptr), "");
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
  std::vector<FileBytes> files;
  for (const char* name : {"cut.bmp", "cut.tga", "cut.pcx", "cut.png"}) {
    ASSERT_TRUE(original.Save(Temp(name).c_str()));
    files.push_back(ReadBytes(Temp(name)));
    std::remove(Temp(name).c_str());
  }
  using namespace fixtures;
  for (const FileBytes& fixture :
       {Bmp8BitPaletted(BmpRows::BOTTOM_UP), BmpOs2Core(4), Bmp16BitOneBitAlpha(), TgaColourMapFromEntryThree(),
        TgaUnusedColourMap(), TgaRunLengthAcrossRows(TgaOrigin::TOP_LEFT), TgaGreyAlphaRunLength(), Pcx24Bit(),
        BmpRunLength4({5, 0x1F, 0, 0, 0, 5, 0x2F, 0x13, 0x30, 0, 0, 1})})
    files.push_back(fixture);
  for (const FileBytes& file : files)
    for (std::size_t length = 0; length < file.size(); ++length) ExpectRefusedOrWhole(file, length);

  // The 256 colours at the end of a paletted PCX.
  const FileBytes pcx = Pcx8BitPaletted();
  for (std::size_t missing : {1, 300, 768}) {
    const FileBytes cut(pcx.begin(), pcx.end() - missing);
    const MAS::DecodedPicture picture = MAS::DecodePicture(cut.data(), cut.size());
    EXPECT_EQ(picture.bitmap, nullptr) << missing << " bytes missing";
    EXPECT_STREQ(picture.failure, "truncated PCX palette") << missing << " bytes missing";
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
  const std::string path = Temp("rgba.tga");
  const FileBytes file = fixtures::TgaRgbaRaw();
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  set_color_depth(16);
  Bitmap picture;
  ASSERT_EQ(picture.Load(path.c_str()).GetType(), Error::NONE);
  std::remove(path.c_str());
  EXPECT_EQ(bitmap_color_depth(picture), 16);
  EXPECT_EQ(PixelAt(picture, 2, 0), M);  // alpha 127
  EXPECT_EQ(PixelAt(picture, 3, 0), M);  // alpha 0
  const Rgb opaque = PixelAt(picture, 1, 0);  // 127, 104, 253 at alpha 128
  EXPECT_NEAR(opaque.r, 127, 8);
  EXPECT_NEAR(opaque.g, 104, 4);
  EXPECT_NEAR(opaque.b, 253, 8);
}

// Tests over the shared corpus, which only lies beside the checkout on
// machines that have it (CI does); elsewhere they say so and are skipped.
class CorpusTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    if (kCorpusDir.empty() || !fs::is_directory(kCorpusDir))
      GTEST_SKIP() << "no picture corpus: shared/corpora/pictures was not found beside the checkout";
  }
  static std::string Corpus(const std::string& relative) { return kCorpusDir + "/" + relative; }
};

TEST_F(CorpusTest, EveryFileLoadsOrIsRefusedCleanly) {
  bool any = false;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kCorpusDir)) {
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

struct GoldenFile {
  const char* file;
  Error::Type outcome;
  int w, h;
  std::vector<Pixel> pixels;
};

const GoldenFile kGoldenFiles[] = {
    // One run-length picture whose packets cross scanlines, stored from each
    // corner in turn: only the orientation bits differ between the files.
    {"image-rs/tests/images/tga/testsuite/bottom_left.tga", Error::NONE, 75, 70,
     {{74, 0, {76, 153, 190}}, {0, 0, M}, {0, 69, M}, {74, 69, M}}},
    {"image-rs/tests/images/tga/testsuite/bottom_right.tga", Error::NONE, 75, 70,
     {{0, 0, {76, 153, 190}}, {74, 0, M}, {0, 69, M}, {74, 69, M}}},
    {"image-rs/tests/images/tga/testsuite/top_left.tga", Error::NONE, 75, 70,
     {{74, 69, {76, 153, 190}}, {0, 0, M}, {74, 0, M}, {0, 69, M}}},
    {"image-rs/tests/images/tga/testsuite/top_right.tga", Error::NONE, 75, 70,
     {{0, 69, {76, 153, 190}}, {0, 0, M}, {74, 0, M}, {74, 69, M}}},
    // Alpha below 128 becomes the mask colour, in colour and in grey.
    {"pillow/Tests/images/tga/common/200x32_rgba_tl_raw.tga", Error::NONE, 200, 32,
     {{0, 0, {9, 41, 4}}, {100, 16, M}, {140, 20, {127, 104, 253}}, {199, 31, {93, 130, 2}}}},
    {"pillow/Tests/images/tga/common/200x32_la_bl_rle.tga", Error::NONE, 200, 32,
     {{0, 0, {0, 0, 0}}, {100, 16, M}, {20, 10, {159, 159, 159}}}},
    // A colour map that starts at entry 39.
    {"image-rs/tests/images/tga/testsuite/cmap_offset.tga", Error::NONE, 12, 6,
     {{0, 0, {3, 57, 250}}, {11, 5, {252, 47, 3}}, {5, 3, {150, 147, 170}}}},
    {"pillow/Tests/images/cross_scan_line_truncated.tga", Error::LOAD_FILE, 0, 0, {}},
    // 8-bit paletted, stored bottom-up and top-down: the same picture.
    {"pillow/Tests/images/bmp/g/pal8.bmp", Error::NONE, 127, 64,
     {{0, 0, {255, 0, 0}}, {126, 63, {102, 85, 102}}, {64, 32, {255, 255, 255}}, {10, 50, {51, 85, 102}}}},
    {"pillow/Tests/images/bmp/g/pal8topdown.bmp", Error::NONE, 127, 64,
     {{0, 0, {255, 0, 0}}, {126, 63, {102, 85, 102}}, {64, 32, {255, 255, 255}}, {10, 50, {51, 85, 102}}}},
    // OS/2 palettes of 2, 16 and 256 three-byte entries.
    {"image-rs/tests/images/bmp/images/Core_1_Bit.bmp", Error::NONE, 435, 353,
     {{0, 0, {0, 0, 0}}, {160, 160, {255, 255, 255}}}},
    {"image-rs/tests/images/bmp/images/Core_4_Bit.bmp", Error::NONE, 435, 353,
     {{0, 0, {128, 128, 0}}, {34, 319, {0, 0, 255}}, {200, 200, {0, 255, 0}}}},
    {"image-rs/tests/images/bmp/images/Core_8_Bit.bmp", Error::NONE, 435, 353,
     {{0, 0, {192, 128, 64}}, {38, 315, {0, 0, 255}}, {200, 200, {32, 192, 64}}, {434, 352, {128, 0, 0}}}},
    // Indices past the end of the palette read as black.
    {"pillow/Tests/images/bmp/b/pal8badindex.bmp", Error::NONE, 127, 64,
     {{0, 0, {255, 0, 0}}, {8, 0, {0, 0, 0}}}},
    // 16 bits with a one-bit alpha.
    {"image-rs/tests/images/bmp/images/V5_A1_R5_G5_B5.bmp", Error::NONE, 16, 16,
     {{0, 0, {0, 0, 0}}, {1, 0, M}, {15, 15, {239, 239, 239}}}},
    // Run-length encoded, pixels left out being transparent; writing past
    // the rows of the picture is refused.
    {"pillow/Tests/images/bmp/q/pal8rletrns.bmp", Error::NONE, 127, 64,
     {{0, 0, {255, 0, 0}}, {126, 63, {102, 85, 102}}, {64, 32, M}}},
    {"pillow/Tests/images/bmp/q/pal4rletrns.bmp", Error::NONE, 127, 64,
     {{0, 0, {255, 0, 0}}, {126, 63, {0, 0, 0}}, {64, 32, M}}},
    {"pillow/Tests/images/bmp/b/badrle.bmp", Error::LOAD_FILE, 0, 0, {}},
    {"pillow/Tests/images/hopper_rle8_row_overflow.bmp", Error::LOAD_FILE, 0, 0, {}},
    {"image-rs/tests/bad/bmp/Bad_height.bmp", Error::LOAD_FILE, 0, 0, {}},
    {"image-rs/tests/bad/bmp/Bad_shortfile.bmp", Error::LOAD_FILE, 0, 0, {}},
    {"image-rs/tests/bad/bmp/Bad_clrsUsed.bmp", Error::LOAD_FILE, 0, 0, {}},
    // Paletted PCX at the palette's full precision, and RGB PCX.
    {"image-rs/tests/images/pcx/images/256-palette.pcx", Error::NONE, 435, 353,
     {{0, 0, {74, 110, 112}}, {296, 0, {63, 56, 79}}, {200, 200, {32, 66, 52}}, {434, 352, {22, 65, 1}}}},
    {"image-rs/tests/images/pcx/images/24bit.pcx", Error::NONE, 435, 353,
     {{0, 0, {76, 114, 116}}, {296, 0, {64, 59, 87}}, {200, 200, {27, 63, 47}}, {434, 352, {21, 63, 0}}}},
    {"pillow/Tests/images/p_4_planes.pcx", Error::LOAD_FILE, 0, 0, {}},
};

TEST_F(CorpusTest, GoldenFilesLoadAsExpected) {
  for (const GoldenFile& golden : kGoldenFiles) {
    SCOPED_TRACE(golden.file);
    Bitmap picture;
    EXPECT_EQ(picture.Load(Corpus(golden.file).c_str()).GetType(), golden.outcome);
    EXPECT_EQ(picture.w(), golden.w);
    EXPECT_EQ(picture.h(), golden.h);
    if (picture) ExpectPixels(picture, golden.pixels);
  }
}

// Run-length encoded files hold the same pictures as their uncompressed
// twins, top-down storage included.
TEST_F(CorpusTest, RunLengthFilesMatchTheirUncompressedTwins) {
  const struct {
    const char* run_length;
    const char* uncompressed;
  } twins[] = {
      {"pillow/Tests/images/bmp/g/pal8rle.bmp", "pillow/Tests/images/bmp/g/pal8.bmp"},
      {"pillow/Tests/images/bmp/b/rletopdown.bmp", "pillow/Tests/images/bmp/g/pal8.bmp"},
      {"pillow/Tests/images/bmp/g/pal4rle.bmp", "pillow/Tests/images/bmp/g/pal4.bmp"},
  };
  for (const auto& [run_length, uncompressed] : twins) {
    SCOPED_TRACE(run_length);
    Bitmap decoded, expected;
    ASSERT_EQ(decoded.Load(Corpus(run_length).c_str()).GetType(), Error::NONE);
    ASSERT_EQ(expected.Load(Corpus(uncompressed).c_str()).GetType(), Error::NONE);
    ExpectSamePixels(expected, decoded);
  }
}

}  // namespace
