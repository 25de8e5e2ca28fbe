// spftool export: the sheet is the editor's frame strip, composed by the
// same functions File > "Export as bmp" calls, laid out in rows when asked,
// with metadata that matches it; a .gif holds the same frames in turn.
#include <allegro.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "walk_document.h"
#include "sprite/frame_strip.h"
#include "sprite_samples.h"
#include "tools/spftool/animated_gif.h"

namespace {

using json = nlohmann::json;

class ExportFormats : public SpftoolTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExportFormats, DefaultsAreTheEditorsWholeStripOverBlack) {
  const std::string out = std::string("strip.") + GetParam();
  const RunResult r = Run({"export", Save(WalkDocument()), out});
  ASSERT_EQ(r.status, 0) << r.err;
  MAS::Bitmap expected, actual;
  EditorStrip(expected, WalkDocument(), ExportRange{-20, -30, 20, 30, 0, kFrames - 1}, kOneRow, 0, 0, 0);
  ASSERT_FALSE(actual.Load(PathOf(out).c_str()));
  ExpectSamePicture(expected, actual);
}

TEST_P(ExportFormats, RangeRectangleAndBackgroundAreTheEditorsToo) {
  const std::string out = std::string("strip.") + GetParam();
  const RunResult r =
      Run({"export", Save(WalkDocument()), out, "--start", "2", "--finish", "9", "--rect", "25,-5,-15,40", "--bg",
           "10,20,30"});
  ASSERT_EQ(r.status, 0) << r.err;
  MAS::Bitmap expected, actual;
  EditorStrip(expected, WalkDocument(), ExportRange{25, -5, -15, 40, 2, 9}, kOneRow, 10, 20, 30);
  ASSERT_FALSE(actual.Load(PathOf(out).c_str()));
  ExpectSamePicture(expected, actual);
}

INSTANTIATE_TEST_SUITE_P(Still, ExportFormats, ::testing::Values("bmp", "png", "tga", "pcx"));

// A 1500 x 1500 picture, shown from frame 7, turns in a square of 18 MB:
// within 64 MB the sheet is the one the default budget makes; within 16 MB
// the export fails naming the picture and the frame, and writes nothing.
TEST_F(SpftoolTest, TheMemoryBudgetKeepsTheSheetOrNamesThePictureThatCannotFit) {
  SpriteDocument d = WalkDocument();
  Tile& big = AddSquare(d, "big", 1500, 1500, 10, 200, 30);
  for (int f = 0; f < kFrames; ++f) big.visible[f] = f >= 7;
  const std::string file = Save(d);
  ASSERT_EQ(Run({"export", file, "default.bmp", "--finish", "20"}).status, 0);
  const RunResult within = Run({"export", file, "within.bmp", "--finish", "20", "--memory", "64"});
  ASSERT_EQ(within.status, 0) << within.err;
  MAS::Bitmap expected, actual;
  ASSERT_FALSE(expected.Load(PathOf("default.bmp").c_str()));
  ASSERT_FALSE(actual.Load(PathOf("within.bmp").c_str()));
  ExpectSamePicture(expected, actual);
  const RunResult small = Run({"export", file, "small.bmp", "--finish", "20", "--memory", "16"});
  EXPECT_NE(small.status, 0);
  EXPECT_NE(small.err.find("object \"big\" cannot be drawn in frame 7: there is not enough memory to turn its picture"),
            std::string::npos)
      << small.err;
  EXPECT_FALSE(std::filesystem::exists(PathOf("small.bmp")));
}

// Seven frames in rows of three: frame k at column k % 3 and row k / 3;
// the two cells after the last frame show the background.
TEST_F(SpftoolTest, ColumnsPutFrameKAtItsRowAndColumn) {
  const RunResult r =
      Run({"export", Save(WalkDocument()), "sheet.png", "--start", "4", "--finish", "10", "--columns", "3", "--bg",
           "1,2,3"});
  ASSERT_EQ(r.status, 0) << r.err;
  MAS::Bitmap row, sheet;
  EditorStrip(row, WalkDocument(), ExportRange{-20, -30, 20, 30, 4, 10}, kOneRow, 1, 2, 3);
  ASSERT_FALSE(sheet.Load(PathOf("sheet.png").c_str()));
  ASSERT_EQ(sheet.w(), 3 * 40);
  ASSERT_EQ(sheet.h(), 3 * 60);
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE("frame " + std::to_string(4 + k));
    ExpectSameRegion(row, 40 * k, 0, sheet, 40 * (k % 3), 60 * (k / 3), 40, 60);
  }
  MAS::Bitmap plain(80, 60);
  plain.Clear(makecol(1, 2, 3));
  ExpectSameRegion(plain, 0, 0, sheet, 40, 120, 80, 60);
}

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// Eight frames in rows of four at 7 frames a second: the rectangles tile
// the sheet exactly, each frame named and timed.
TEST_F(SpftoolTest, DataRectanglesCoverTheSheetExactly) {
  const SpriteDocument d = WalkDocument();
  const RunResult r = Run({"export", Save(d), "sheet.png", "--start", "3", "--finish", "10", "--columns", "4",
                           "--fps", "7", "--data", "sheet.json"});
  ASSERT_EQ(r.status, 0) << r.err;
  MAS::Bitmap sheet;
  ASSERT_FALSE(sheet.Load(PathOf("sheet.png").c_str()));
  const json data = ReadJson(PathOf("sheet.json"));
  EXPECT_EQ(data["meta"], (json{{"app", "cutout"},
                                {"image", "sheet.png"},
                                {"size", {{"w", sheet.w()}, {"h", sheet.h()}}},
                                {"scale", "1"}}));
  const std::vector<int> delays = gifdelays(8, 7);
  std::vector<int> covered(sheet.w() * sheet.h(), 0);
  ASSERT_EQ(data["frames"].size(), 8u);
  for (int k = 0; k < 8; ++k) {
    const json& f = data["frames"][k];
    EXPECT_EQ(f["filename"], d.framenames[3 + k]);
    EXPECT_EQ(f["rotated"], false);
    EXPECT_EQ(f["trimmed"], false);
    EXPECT_EQ(f["duration"], 10 * delays[k]);
    const int x = f["frame"]["x"], y = f["frame"]["y"], w = f["frame"]["w"], h = f["frame"]["h"];
    EXPECT_EQ(f["spriteSourceSize"], (json{{"x", 0}, {"y", 0}, {"w", w}, {"h", h}}));
    EXPECT_EQ(f["sourceSize"], (json{{"w", w}, {"h", h}}));
    ASSERT_EQ(w, 40);
    ASSERT_EQ(h, 60);
    ASSERT_TRUE(x >= 0 && y >= 0 && x + w <= sheet.w() && y + h <= sheet.h()) << "frame " << k;
    for (int yy = y; yy < y + h; ++yy)
      for (int xx = x; xx < x + w; ++xx) ++covered[yy * sheet.w() + xx];
  }
  EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));
}

// The GIF's frames in order, each with its delay, as a viewer shows them:
// every image drawn over what the ones before left.
struct DecodedGif {
  int w = 0, h = 0;
  std::vector<std::vector<int>> frames;  // makecol values, row by row
  std::vector<int> delays;
};

DecodedGif DecodeGif(const std::string& path) {
  DecodedGif out;
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  EXPECT_NE(gif, nullptr) << GifErrorString(error);
  if (!gif) return out;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
  out.w = gif->SWidth;
  out.h = gif->SHeight;
  std::vector<int> screen(out.w * out.h, makecol(0, 0, 0));
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& image = gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& at = image.ImageDesc;
    for (int y = 0; y < at.Height; ++y)
      for (int x = 0; x < at.Width; ++x) {
        const int index = image.RasterBits[y * at.Width + x];
        if (index == gcb.TransparentColor) continue;
        const GifColorType& c = map->Colors[index];
        screen[(at.Top + y) * out.w + at.Left + x] = makecol(c.Red, c.Green, c.Blue);
      }
    out.frames.push_back(screen);
    out.delays.push_back(gcb.DelayTime);
  }
  DGifCloseFile(gif, &error);
  return out;
}

// Ten frames at 7 per second: the frame count, size and delays; the frames
// use few colours, so each keeps them exactly.
TEST_F(SpftoolTest, GifHoldsTheRangeFrameByFrame) {
  SpriteDocument d;
  SetRectangle(d, -20, -30, 20, 30);
  Tile& red = AddSquare(d, "red", 10, 10, 200, 0, 0);
  Tile& blue = AddSquare(d, "blue", 8, 14, 0, 0, 250);
  for (int f = 0; f < kFrames; ++f) {
    red.x[f] = static_cast<int16_t>(2 * f - 20);
    blue.y[f] = static_cast<int16_t>(f - 10);
    blue.visible[f] = f % 4 != 1;
  }
  const RunResult r =
      Run({"export", Save(d), "walk.gif", "--start", "5", "--finish", "14", "--fps", "7", "--bg", "10,20,30"});
  ASSERT_EQ(r.status, 0) << r.err;
  const DecodedGif gif = DecodeGif(PathOf("walk.gif"));
  ASSERT_EQ(gif.w, 40);
  ASSERT_EQ(gif.h, 60);
  ASSERT_EQ(gif.frames.size(), 10u);
  EXPECT_EQ(gif.delays, gifdelays(10, 7));
  MAS::Bitmap strip;
  EditorStrip(strip, d, ExportRange{-20, -30, 20, 30, 5, 14}, kOneRow, 10, 20, 30);
  for (int k = 0; k < 10; ++k) {
    MAS::Bitmap frame(40, 60);
    for (int y = 0; y < 60; ++y)
      for (int x = 0; x < 40; ++x) frame.PutPixel(x, y, gif.frames[k][y * 40 + x]);
    SCOPED_TRACE("frame " + std::to_string(5 + k));
    ExpectSameRegion(strip, 40 * k, 0, frame, 0, 0, 40, 60);
  }
}

// Turning objects over all 256 frames, enough work for several threads.
SpriteDocument TurningDocument() {
  SpriteDocument d;
  SetRectangle(d, -200, -150, 200, 150);
  for (int i = 0; i < 8; ++i) {
    Tile& t = AddSquare(d, "block " + std::to_string(i), 120, 100, 30 * i, 200 - 20 * i, 90);
    for (int f = 0; f < kFrames; ++f) {
      t.x[f] = static_cast<int16_t>((f * 7 + 40 * i) % 300 - 150);
      t.angle[f] = static_cast<uint8_t>(f * 3 + 20 * i);
      t.stretch[f] = static_cast<uint8_t>(60 + (f + 13 * i) % 100);
    }
  }
  return d;
}

// stderr to a file, as in every other test, shows no progress, with or
// without --quiet.
TEST_F(SpftoolTest, ProgressStaysOffAStderrThatIsNoTerminal) {
  const std::string file = Save(TurningDocument());
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "--quiet" : "no --quiet");
    std::vector<std::string> args{"export", file, "slow.bmp"};
    if (quiet) args.push_back("--quiet");
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
  }
}

// On a terminal (script(1) gives the program one) the count of frames is
// shown from the first, over itself, and ends in a new line at the last;
// --quiet shows nothing.
TEST_F(SpftoolTest, ProgressIsShownOnATerminalUnlessQuiet) {
  if (std::system("command -v script >/dev/null") != 0) GTEST_SKIP() << "script(1) is not installed";
  const std::string file = Save(TurningDocument());
  for (bool quiet : {false, true}) {
    SCOPED_TRACE(quiet ? "--quiet" : "no --quiet");
    const std::string command = "cd '" + folder_.string() + "' && script -qec '" + SPFTOOL + " export " + file +
                                " slow.bmp" + (quiet ? " --quiet" : "") + "' /dev/null > terminal.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(PathOf("terminal.txt"), std::ios::binary);
    const std::string shown(std::istreambuf_iterator<char>(in), {});
    if (quiet) {
      EXPECT_EQ(shown, "");
    } else {
      EXPECT_EQ(shown.rfind("\rComposing frame 1 of 256", 0), 0u) << shown;
      const std::string last = "\rComposing frame 256 of 256";
      ASSERT_GE(shown.size(), last.size() + 2);
      // The terminal turns the new line into a carriage return and a line feed.
      EXPECT_EQ(shown.substr(shown.size() - last.size() - 2), last + "\r\n") << shown;
    }
  }
}

}  // namespace
