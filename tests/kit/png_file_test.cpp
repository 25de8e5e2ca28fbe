// The PNG writer: files load back with the pixels a 24-bit copy of the
// picture holds, for a table of sizes, colour depths and contents; a strip
// wider than this program reads decodes in another reader; and every chunk
// carries a right CRC and the IDAT chunks together hold one zlib stream of
// the filtered rows, which stb_image, checking neither, would not notice.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/resource.h>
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

// PNG files made here byte by byte, for the kinds this program's writer
// never makes.
class PngBuilder {
 public:
  PngBuilder(std::uint32_t w, std::uint32_t h, unsigned char depth, unsigned char colour, unsigned char interlace = 0) {
    bytes_ = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    PutBe32(header, w);
    PutBe32(header, h);
    header.insert(header.end(), {depth, colour, 0, 0, interlace});
    Chunk("IHDR", header);
  }
  PngBuilder& Chunk(const char* type, const std::vector<unsigned char>& data) {
    PutBe32(bytes_, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = bytes_.size();
    bytes_.insert(bytes_.end(), type, type + 4);
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    PutBe32(bytes_, crc32(0, &bytes_[from], static_cast<uInt>(bytes_.size() - from)));
    return *this;
  }
  // The rows, each led by its filter byte, as one zlib stream.
  PngBuilder& Rows(const std::vector<unsigned char>& rows) {
    std::vector<unsigned char> packed(compressBound(rows.size()));
    uLongf size = packed.size();
    EXPECT_EQ(compress(packed.data(), &size, rows.data(), rows.size()), Z_OK);
    packed.resize(size);
    return Chunk("IDAT", packed);
  }
  std::vector<unsigned char> End() {
    Chunk("IEND", {});
    return bytes_;
  }

  static void PutBe32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
  }

 private:
  std::vector<unsigned char> bytes_;
};

// Each kind of PNG decodes to the pixels stb_image gives it, as RGBA, the
// alpha below 128 turned into the mask colour.
TEST_F(PngFile, EveryKindOfPngDecodesAsStbImageDecodesIt) {
  const std::vector<unsigned char> palette = {10, 20, 30, 200, 100, 0, 0, 160, 255, 1, 2, 3};
  struct Kind {
    const char* what;
    std::vector<unsigned char> file;
  } kinds[] = {
      {"grey 1 bit", PngBuilder(9, 2, 1, 0).Rows({0, 0xA5, 0x80, 0, 0x5A, 0x00}).End()},
      {"grey 4 bits", PngBuilder(3, 1, 4, 0).Rows({0, 0x0F, 0x70}).End()},
      {"grey 8 bits with a transparent grey",
       PngBuilder(3, 1, 8, 0).Chunk("tRNS", {0, 77}).Rows({0, 77, 78, 255}).End()},
      {"grey and alpha 16 bits",
       PngBuilder(2, 1, 16, 4).Rows({0, 0x12, 0x34, 0xFF, 0xFF, 0xAB, 0xCD, 0x00, 0x10}).End()},
      {"RGB 16 bits", PngBuilder(1, 2, 16, 2).Rows({0, 1, 2, 3, 4, 5, 6, 0, 0xFE, 0, 0x80, 0, 0x7F, 0}).End()},
      {"RGB with a transparent colour",
       PngBuilder(2, 1, 8, 2).Chunk("tRNS", {0, 9, 0, 8, 0, 7}).Rows({0, 9, 8, 7, 9, 8, 6}).End()},
      {"palette 2 bits", PngBuilder(4, 1, 2, 3).Chunk("PLTE", palette).Rows({0, 0x1B}).End()},
      {"palette with transparency",
       PngBuilder(3, 1, 8, 3).Chunk("PLTE", palette).Chunk("tRNS", {255, 0}).Rows({0, 0, 1, 3}).End()},
      {"RGBA, rows filtered by Sub and Paeth",
       PngBuilder(2, 2, 8, 6).Rows({1, 10, 20, 30, 200, 5, 5, 5, 0, 4, 40, 50, 60, 255, 1, 1, 1, 255}).End()},
      // Interlaced: the first pass holds the top left pixel, the sixth the
      // one beside it, the seventh the second row.
      {"RGB interlaced", PngBuilder(2, 2, 8, 2, 1).Rows({0, 1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 10, 11, 12}).End()},
      {"text and a profile beside the picture",
       PngBuilder(1, 1, 8, 2).Chunk("tEXt", {'a', 0, 'b'}).Chunk("zzZz", {1, 2}).Rows({0, 90, 91, 92}).End()},
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.what);
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(kind.file.data(), static_cast<int>(kind.file.size()), &w, &h, &channels, 4),
        stbi_image_free);
    ASSERT_TRUE(rgba) << stbi_failure_reason();
    const MAS::DecodedPicture decoded = MAS::DecodePicture(kind.file.data(), kind.file.size());
    ASSERT_NE(decoded.bitmap, nullptr) << decoded.failure;
    ASSERT_EQ(decoded.bitmap->w, w);
    ASSERT_EQ(decoded.bitmap->h, h);
    bool alpha_used = false;
    for (int i = 0; i < w * h; ++i) alpha_used |= rgba.get()[4 * i + 3] != 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char* p = rgba.get() + 4 * (y * w + x);
        const Rgb expected = alpha_used && p[3] < 128 ? Rgb{255, 0, 255} : Rgb{p[0], p[1], p[2]};
        EXPECT_EQ(PixelAt(decoded.bitmap, x, y), expected) << x << "," << y;
      }
    destroy_bitmap(decoded.bitmap);
  }
}

// Compresses `count` bytes at `data` into `out`, then flushes so that what
// follows refers to nothing before: compressed, the same data is the same
// bytes wherever it comes in a stream.
void DeflateAlone(z_stream& z, const unsigned char* data, std::size_t count, std::vector<unsigned char>& out) {
  std::vector<unsigned char> packed(compressBound(count) + 64);
  z.next_in = const_cast<unsigned char*>(data);
  z.avail_in = static_cast<uInt>(count);
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  EXPECT_EQ(deflate(&z, Z_FULL_FLUSH), Z_OK);
  out.insert(out.end(), packed.data(), z.next_out);
}

// A PNG of 64 x 64 pixels whose image data goes on, as zeros, for 1.5 GiB:
// 1.5 MB on disk. The zeros are compressed once, 16 MiB of them, and the
// compressed piece repeated.
std::vector<unsigned char> InflationBomb() {
  constexpr std::uint32_t kSide = 64;
  constexpr int kPieces = 96;
  std::vector<unsigned char> rows;
  for (std::uint32_t y = 0; y < kSide; ++y) {
    rows.push_back(0);
    for (std::uint32_t x = 0; x < kSide; ++x) rows.insert(rows.end(), {200, 100, static_cast<unsigned char>(y), 255});
  }
  const std::vector<unsigned char> zeros(16 * 1024 * 1024, 0);
  z_stream z = {};
  EXPECT_EQ(deflateInit(&z, 9), Z_OK);
  std::vector<unsigned char> stream, piece;
  DeflateAlone(z, rows.data(), rows.size(), stream);
  DeflateAlone(z, zeros.data(), zeros.size(), piece);
  deflateEnd(&z);
  uLong adler = adler32(adler32(0, nullptr, 0), rows.data(), static_cast<uInt>(rows.size()));
  const uLong zerosadler = adler32(adler32(0, nullptr, 0), zeros.data(), static_cast<uInt>(zeros.size()));
  for (int i = 0; i < kPieces; ++i) {
    stream.insert(stream.end(), piece.begin(), piece.end());
    adler = adler32_combine(adler, zerosadler, static_cast<z_off_t>(zeros.size()));
  }
  stream.insert(stream.end(), {1, 0, 0, 0xFF, 0xFF});  // the last block: stored, empty
  PngBuilder::PutBe32(stream, static_cast<std::uint32_t>(adler));
  return PngBuilder(kSide, kSide, 8, 6).Chunk("IDAT", stream).End();
}

TEST_F(PngFile, ImageDataBeyondWhatThePictureNeedsIsNeverInflated) {
  const std::vector<unsigned char> bomb = InflationBomb();
  EXPECT_LT(bomb.size(), 2u * 1024 * 1024);
  // In a process of its own, whose highest memory use is its own.
  EXPECT_EXIT(
      {
        const MAS::DecodedPicture decoded = MAS::DecodePicture(bomb.data(), bomb.size());
        if (!decoded.bitmap) {
          std::fprintf(stderr, "refused: %s", decoded.failure);
          std::exit(1);
        }
        const bool right = decoded.bitmap->w == 64 && PixelAt(decoded.bitmap, 5, 63) == (Rgb{200, 100, 63});
        // Given back before the exit, which the leak checker watches.
        destroy_bitmap(decoded.bitmap);
        if (!right) std::exit(2);
        rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        if (usage.ru_maxrss > 400 * 1024) {
          std::fprintf(stderr, "%ld MiB used", usage.ru_maxrss / 1024);
          std::exit(3);
        }
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
