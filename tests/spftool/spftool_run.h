// Running the built spftool as a separate process, as builds and scripts
// do, in a scratch folder of each test's own, over documents and pictures
// the tests write there.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/pictures/bitmap.h"
#include "sprite/sprite_document.h"

struct RunResult {
  int status;  // the exit status; -1 when killed by a signal
  std::string out, err;
};

// Runs spftool with the arguments in `folder`, with DISPLAY set to
// `display` (unset when empty).
RunResult RunSpftool(const std::vector<std::string>& args, const std::filesystem::path& folder,
                     const std::string& display = "");

// Allegro without a display at 32 bits, and a scratch folder per test.
class SpftoolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  RunResult Run(const std::vector<std::string>& args) { return RunSpftool(args, folder_); }
  // The document saved under the name in the scratch folder; its path.
  std::string Save(const SpriteDocument& document, const std::string& name = "walk.spf");
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  // The names in the scratch folder, sorted.
  std::vector<std::string> Listing() const;

  std::filesystem::path folder_;
};

void SetRectangle(SpriteDocument& d, int x1, int y1, int x2, int y2);
// An object with creation values and a w x h picture of one colour.
Tile& AddSquare(SpriteDocument& d, const std::string& name, int w, int h, int r, int g, int b);

// Pixel-by-pixel equality through getr, getg and getb; the part of
// `actual` from (ax, ay) against the part of `expected` from (ex, ey).
void ExpectSameRegion(const MAS::Bitmap& expected, int ex, int ey, const MAS::Bitmap& actual, int ax, int ay, int w,
                      int h);
void ExpectSamePicture(const MAS::Bitmap& expected, const MAS::Bitmap& actual);
