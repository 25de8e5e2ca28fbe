// Real picture files through spftool new: each becomes an object holding
// the picture the editor would load, or is refused with status 1 and its
// name; none crashes the program.
#include <gtest/gtest.h>

#include <filesystem>

#include "spftool_run.h"
#include "sprite/sprite_file.h"

namespace {

namespace fs = std::filesystem;

TEST_F(SpftoolTest, EveryCorpusPictureBecomesAnObjectOrIsRefused) {
  const std::string corpus = CUTOUT_CORPUS_DIR;
  if (corpus.empty()) GTEST_SKIP() << "no picture corpus at ../shared/corpora/pictures beside the checkout";
  int made = 0, refused = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().filename() == "README.md") continue;
    const std::string picture = entry.path().string();
    SCOPED_TRACE(picture);
    const RunResult r = Run({"new", "out.spf", picture});
    if (r.status == 0) {
      ++made;
      SpriteDocument read;
      ASSERT_EQ(loadspritefile(PathOf("out.spf").c_str(), read), "");
      ASSERT_EQ(read.tiles.size(), 1u);
      MAS::Bitmap loaded;
      ASSERT_FALSE(loaded.Load(picture.c_str()));
      ExpectSamePicture(loaded, *read.tiles[0]);
      fs::remove(PathOf("out.spf"));
    } else {
      ++refused;
      ASSERT_EQ(r.status, 1) << r.err;
      EXPECT_NE(r.err.find(picture), std::string::npos) << r.err;
      EXPECT_FALSE(fs::exists(PathOf("out.spf")));
    }
  }
  EXPECT_GT(made, 0);
  std::cout << made << " pictures became objects, " << refused << " were refused\n";
}

}  // namespace
