// The animated GIF writer: what it writes is read back with giflib's own
// decoder, frame by frame and pixel by pixel; it is the same file whatever
// the number of threads that reduce the frames, and a thread that runs out
// of memory fails the file like any other failure.
#include "tools/spftool/animated_gif.h"

#include <allegro.h>
#include <gif_lib.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "tests/allocation_faults.h"
#include "tests/file_size_limit.h"
#include "tests/kit/rgb.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;

struct GifCloser {
  void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using DecodedGif = std::unique_ptr<GifFileType, GifCloser>;

// Reads the whole file into memory at once. Both a file that does not open and one that does not
// decode are recorded as test failures and give an empty pointer, so a caller asserts on the
// result before using it.
DecodedGif Decode(const std::string& path) {
  int error = 0;
  DecodedGif gif(DGifOpenFileName(path.c_str(), &error));
  EXPECT_TRUE(gif) << GifErrorString(error);
  if (gif && DGifSlurp(gif.get()) != GIF_OK) {
    ADD_FAILURE() << GifErrorString(gif->Error);
    gif.reset();
  }
  return gif;
}

// The raster holds indices into the image's own colour table, so the image must have one; x and y
// count from the image's corner and must lie inside it.
Rgb DecodedPixel(const GifFileType* gif, int image, int x, int y) {
  const SavedImage& saved = gif->SavedImages[image];
  const GifColorType c = saved.ImageDesc.ColorMap->Colors[saved.RasterBits[y * saved.ImageDesc.Width + x]];
  return {c.Red, c.Green, c.Blue};
}

class AnimatedGif : public ::testing::Test {
 protected:
  // SYSTEM_NONE gives Allegro's memory bitmaps without a display. mkdtemp writes the folder's name
  // over the X's, so dir has to be a writable array, and each test gets a folder of its own.
  void SetUp() override {
    ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
    set_color_depth(32);
    char dir[] = "/tmp/animated-gif-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  // The bitmaps are freed while Allegro is still installed.
  void TearDown() override {
    for (BITMAP* b : bitmaps_) destroy_bitmap(b);
    fs::remove_all(dir_);
    allegro_exit();
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Names everything in the folder, so a temporary file left behind by the writer shows up beside
  // the expected names.
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }
  // A file that is missing or cannot be opened reads as an empty string, not as an error.
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A frame the fixture frees, filled by `colour(x, y)` as r, g, b.
  template <typename Colour>
  BITMAP* Frame(int depth, int w, int h, Colour colour) {
    // The depth is given for each bitmap and each colour, so one animation can mix frames of other
    // depths than the 32 bits set in SetUp.
    BITMAP* b = create_bitmap_ex(depth, w, h);
    bitmaps_.push_back(b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Rgb c = colour(x, y);
        putpixel(b, x, y, makecol_depth(depth, c.r, c.g, c.b));
      }
    return b;
  }
  // The same seed gives the same picture, as the braces draw red, green and blue in that order.
  // Noise has far more colours than a GIF table holds and hardly compresses, which makes the files
  // large.
  BITMAP* Noise(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    return Frame(32, w, h, [&](int, int) { return Rgb{int(random() & 255), int(random() & 255), int(random() & 255)}; });
  }

  std::string dir_;
  std::vector<BITMAP*> bitmaps_;
};

TEST_F(AnimatedGif, LoopsForEverAndShowsEachFrameExactlyForItsDelay) {
  // At most 256 colours each, at several depths: exactly 256, three, one
  // (a table still needs two entries) and a few at 15 bits.
  const std::vector<BITMAP*> frames = {
      Frame(32, 16, 16, [](int x, int y) { return Rgb{x * 16, y * 16, (x + y) * 8 % 256}; }),
      Frame(16, 16, 16, [](int x, int) { return x % 3 == 0 ? Rgb{255, 0, 0} : x % 3 == 1 ? Rgb{0, 128, 64} : Rgb{9, 9, 9}; }),
      Frame(24, 16, 16, [](int, int) { return Rgb{1, 2, 3}; }),
      Frame(15, 16, 16, [](int x, int y) { return Rgb{x < 8 ? 255 : 0, y < 8 ? 255 : 0, 40}; }),
  };
  // 300 does not fit in one byte (1 * 256 + 44), so both bytes of the delay field are put to use;
  // 0 must come back as 0.
  const std::vector<int> delays = {8, 9, 0, 300};
  const std::string path = Path("walk.gif");
  ASSERT_EQ(writeanimatedgif(path.c_str(), frames, delays), "");
  EXPECT_EQ(Content(path).substr(0, 6), "GIF89a");
  EXPECT_EQ(Listing(), std::set<std::string>{"walk.gif"});

  const DecodedGif gif = Decode(path);
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->SWidth, 16);
  EXPECT_EQ(gif->SHeight, 16);
  // There is no table for the whole file; each image is checked below to bring its own.
  EXPECT_EQ(gif->SColorMap, nullptr);
  ASSERT_EQ(gif->ImageCount, 4);

  const SavedImage& first = gif->SavedImages[0];
  // giflib keeps the extensions that come before an image with that image, the data of the
  // application block as a block after it. If none is found, loop is the end and loop + 1 lies
  // beyond it, so the one assertion covers both a missing block and missing data.
  const auto loop = std::find_if(first.ExtensionBlocks, first.ExtensionBlocks + first.ExtensionBlockCount,
                                 [](const ExtensionBlock& b) { return b.Function == APPLICATION_EXT_FUNC_CODE; });
  ASSERT_LT(loop + 1, first.ExtensionBlocks + first.ExtensionBlockCount) << "no loop extension";
  EXPECT_EQ(std::string(reinterpret_cast<char*>(loop->Bytes), loop->ByteCount), "NETSCAPE2.0");
  EXPECT_EQ(loop[1].Function, CONTINUE_EXT_FUNC_CODE);
  // The 1 marks the sub-block that holds the loop count; the count follows in two bytes, and 0
  // means to repeat without end.
  EXPECT_EQ(std::vector<int>(loop[1].Bytes, loop[1].Bytes + loop[1].ByteCount), (std::vector<int>{1, 0, 0}));

  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(testing::Message() << "frame " << k);
    const GifImageDesc& desc = gif->SavedImages[k].ImageDesc;
    EXPECT_EQ(desc.Left, 0);
    EXPECT_EQ(desc.Top, 0);
    ASSERT_EQ(desc.Width, 16);
    ASSERT_EQ(desc.Height, 16);
    ASSERT_NE(desc.ColorMap, nullptr);
    GraphicsControlBlock control;
    ASSERT_EQ(DGifSavedExtensionToGCB(gif.get(), k, &control), GIF_OK);
    EXPECT_EQ(control.DelayTime, delays[k]);
    EXPECT_EQ(control.TransparentColor, NO_TRANSPARENT_COLOR);
    // The expected colour is read from the bitmap, not from the function that filled it, since 15
    // and 16 bit pixels have already lost some of it: a blue of 40 is kept as 5 of 31.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(DecodedPixel(gif.get(), k, x, y), PixelAt(frames[k], x, y)) << x << "," << y;
  }
}

TEST_F(AnimatedGif, AFrameOfManyColoursKeepsEachPixelCloseAndAlwaysTheSame) {
  // 16384 colours of a smooth gradient.
  BITMAP* gradient = Frame(32, 128, 128, [](int x, int y) { return Rgb{2 * x, 2 * y, (x + y) % 256}; });
  // The same frame goes into two files, so a reduction that depended on anything but the picture
  // would show as a difference.
  ASSERT_EQ(writeanimatedgif(Path("a.gif").c_str(), {gradient}, {10}), "");
  ASSERT_EQ(writeanimatedgif(Path("b.gif").c_str(), {gradient}, {10}), "");
  EXPECT_EQ(Content(Path("a.gif")), Content(Path("b.gif")));

  const DecodedGif gif = Decode(Path("a.gif"));
  ASSERT_TRUE(gif);
  ASSERT_EQ(gif->ImageCount, 1);
  EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap->ColorCount, 256);
  // The largest error in a single channel over the whole picture, not an average, so one badly
  // matched pixel is enough to fail.
  int worst = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      const Rgb decoded = DecodedPixel(gif.get(), 0, x, y), original = PixelAt(gradient, x, y);
      worst = std::max({worst, std::abs(decoded.r - original.r), std::abs(decoded.g - original.g),
                        std::abs(decoded.b - original.b)});
    }
  EXPECT_LE(worst, 12);
}

TEST_F(AnimatedGif, DelaysKeepTheRunningTotalWithinHalfACentisecond) {
  const struct {
    double fps;
    std::vector<int> delays;
  } cases[] = {
      {12, {8, 9, 8, 8, 9, 8}},
      {25, {4, 4, 4, 4}},
      {30, {3, 4, 3, 3, 4, 3}},
      {100, {1, 1, 1}},
      {7, {14, 15, 14, 14, 14, 15, 14}},
      {8, {13, 12, 13, 12}},  // halves round up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fps << " fps");
    // At 12 fps a frame lasts 8.33 centiseconds. The frames end at 8.33, 16.67 and 25, rounded to
    // 8, 17 and 25, and the differences are the delays 8, 9 and 8. At 8 fps the first end, 12.5,
    // goes up to 13, which leaves 12 for the second frame.
    EXPECT_EQ(gifdelays(static_cast<int>(c.delays.size()), c.fps), c.delays);
    const std::vector<int> long_run = gifdelays(1000, c.fps);
    long long total = 0;
    for (size_t k = 0; k < long_run.size(); ++k) {
      total += long_run[k];
      // Rounding each delay by itself would pass for a few frames but drift: at 12 fps, 1000
      // delays of 8 end 333 centiseconds early.
      ASSERT_LE(std::abs(total - (k + 1) * 100.0 / c.fps), 0.5) << "after " << k + 1 << " frames";
    }
  }
  EXPECT_TRUE(gifdelays(0, 12).empty());
}

TEST_F(AnimatedGif, AnAnimationItCannotWriteLeavesTheOldFileAlone) {
  BITMAP* small = Frame(32, 8, 8, [](int, int) { return Rgb{0, 0, 0}; });
  BITMAP* wide = Frame(32, 9, 8, [](int, int) { return Rgb{0, 0, 0}; });
  // In turn: no frames, frames of two sizes, fewer delays than frames, a delay one above what the
  // format's two bytes hold, and a negative delay.
  const struct {
    std::vector<BITMAP*> frames;
    std::vector<int> delays;
  } cases[] = {
      {{}, {}},
      {{small, wide}, {10, 10}},
      {{small, small}, {10}},
      {{small}, {65536}},
      {{small}, {-1}},
  };
  const std::string path = Path("old.gif");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // writer runs.
  std::ofstream(path) << "the old content";
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames.size() << " frames, " << c.delays.size() << " delays");
    EXPECT_NE(writeanimatedgif(path.c_str(), c.frames, c.delays), "");
    EXPECT_EQ(Content(path), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{"old.gif"});
  }
}

TEST_F(AnimatedGif, AFolderThatCannotHoldTheFileGivesAReason) {
  BITMAP* frame = Noise(8, 8, 1);
  std::ofstream(Path("file")) << "not a folder";
  // The first folder does not exist and the second is a plain file. The system gives a different
  // reason for each, so just the start of the message is compared.
  for (const std::string& path : {Path("missing/a.gif"), Path("file/a.gif")}) {
    SCOPED_TRACE(path);
    EXPECT_THAT(writeanimatedgif(path.c_str(), {frame}, {10}), testing::StartsWith("no file can be made in its folder: "));
    EXPECT_EQ(Listing(), std::set<std::string>{"file"});
  }
}

// Each limit breaks the file at another stage: while giflib writes a frame,
// or only when it flushes on closing.
TEST_F(AnimatedGif, AWriteThatFailsPartWayGivesGiflibsReasonAndKeepsTheOldFile) {
  const std::vector<BITMAP*> frames = {Noise(64, 64, 1), Noise(64, 64, 2), Noise(64, 64, 3)};
  const std::vector<int> delays = {10, 10, 10};
  // A run without a limit gives the file's full size, from which the last two limits are taken.
  ASSERT_EQ(writeanimatedgif(Path("size.gif").c_str(), frames, delays), "");
  const rlim_t size = fs::file_size(Path("size.gif"));
  fs::remove(Path("size.gif"));
  // With more than 12288 bytes, half the size is above 4096, so the five limits are different and
  // rising.
  ASSERT_GT(size, 3 * 4096u);

  const std::string path = Path("old.gif");
  std::ofstream(path) << "the old content";
  for (rlim_t limit : {rlim_t{0}, rlim_t{100}, rlim_t{4096}, size / 2, size - 1}) {
    SCOPED_TRACE(testing::Message() << "limit " << limit << " of " << size);
    {
      // The limit lives for this one call, and has gone before the checks below.
      FileSizeLimit limited(limit);
      EXPECT_THAT(writeanimatedgif(path.c_str(), frames, delays), testing::StartsWith("the GIF could not be written: "));
    }
    EXPECT_EQ(Content(path), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{"old.gif"});
  }
  // A limit of exactly the file's size must let it through, where size - 1 did not: the last byte
  // counts too.
  FileSizeLimit enough(size);
  EXPECT_EQ(writeanimatedgif(path.c_str(), frames, delays), "");
}

// One write fails, at the start, in the middle or at the end, and the
// others go through: the GIF is not written, and the reason is the
// system's.
TEST_F(AnimatedGif, AWriteThatFailsOnceIsNoticedWhereverItComes) {
  const std::vector<BITMAP*> frames = {Noise(200, 200, 1), Noise(200, 200, 2), Noise(200, 200, 3)};
  const std::vector<int> delays = {10, 10, 10};
  const std::string path = Path("old.gif");
  // A run without a fault counts the writes, so that the last one can be picked by its number.
  // This relies on the later runs making the same writes.
  const long writes = CountWrites([&] { ASSERT_EQ(writeanimatedgif(path.c_str(), frames, delays), ""); });
  ASSERT_GT(writes, 2);
  // The counting run left a GIF at this path, so the old content is put there after it.
  std::ofstream(path) << "the old content";
  for (long nth : {1L, writes / 2, writes}) {
    SCOPED_TRACE(testing::Message() << "write " << nth << " of " << writes);
    WriteFault fault(nth, EIO);
    EXPECT_EQ(writeanimatedgif(path.c_str(), frames, delays), "the GIF could not be written: Input/output error");
    // Shows that the chosen write was reached, and that the error came from it.
    EXPECT_TRUE(fault.happened());
    // Compared inside EXPECT_TRUE, so that a failure does not print a whole binary file.
    EXPECT_TRUE(Content(path) == "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{"old.gif"});
  }
}

// Frames of many colours (median cut) and of few, more of them than the
// threads and their frames ahead hold at once, so that the workers wait
// for the writer and take slots it has emptied.
TEST_F(AnimatedGif, TheFileIsTheSameWhateverTheNumberOfThreads) {
  // Eight of the 24 frames have two colours, the others are noise. Green goes up to 21 * 10 = 210,
  // within a byte.
  std::vector<BITMAP*> frames;
  for (int k = 0; k < 24; ++k)
    frames.push_back(k % 3 == 0 ? Frame(32, 48, 40, [k](int x, int) { return Rgb{x % 2 * 255, k * 10, 0}; })
                                : Noise(48, 40, k));
  const std::vector<int> delays = gifdelays(static_cast<int>(frames.size()), 12);
  // The file made by a single thread is what the others must match byte for byte.
  ASSERT_EQ(writeanimatedgif(Path("one.gif").c_str(), frames, delays, 1), "");
  const std::string one = Content(Path("one.gif"));
  for (int threads : {2, 3, 8, 0}) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    const std::string path = Path(std::to_string(threads) + ".gif");
    ASSERT_EQ(writeanimatedgif(path.c_str(), frames, delays, threads), "");
    EXPECT_TRUE(Content(path) == one);
  }
}

TEST_F(AnimatedGif, AThreadWithoutMemoryFailsTheFileAndKeepsTheOldOne) {
  std::vector<BITMAP*> frames;
  for (int k = 0; k < 12; ++k) frames.push_back(Noise(32, 32, k));
  const std::vector<int> delays(frames.size(), 10);
  const std::string path = Path("old.gif");
  std::ofstream(path) << "the old content";
  {
    OtherThreadsOutOfMemory fault;
    // An exception that leaves a thread's function ends the program, so a worker's failure has to
    // be carried back to the caller and returned as the reason.
    EXPECT_EQ(writeanimatedgif(path.c_str(), frames, delays, 3), "there is not enough memory to write it");
    EXPECT_TRUE(fault.happened());
  }
  EXPECT_EQ(Content(path), "the old content");
  EXPECT_EQ(Listing(), std::set<std::string>{"old.gif"});
  // The same call works once the fault is gone, so the failed run has left nothing that stands in
  // its way.
  EXPECT_EQ(writeanimatedgif(path.c_str(), frames, delays, 3), "");
}

}  // namespace
