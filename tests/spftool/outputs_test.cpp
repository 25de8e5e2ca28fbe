// What spftool writes to, beyond plain files in a plain folder: names of
// the longest length, links to files not made yet, and named pipes, which
// are refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spftool_run.h"
#include "sprite_samples.h"

namespace {

namespace fs = std::filesystem;

class SpftoolOutputs : public SpftoolTest {
 protected:
  void SetUp() override {
    SpftoolTest::SetUp();
    SpriteDocument d;
    SetRectangle(d, -20, -30, 20, 30);
    AddSquare(d, "arm", 30, 30, 200, 0, 0);
    Save(d, "walk.spf");
  }
  std::string Content(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void OldFile(const std::string& name, const std::string& content = "the old content") const {
    std::ofstream(PathOf(name)) << content;
  }
};

TEST_F(SpftoolOutputs, ANameOfTheLongestLengthIsWritten) {
  const std::string name = std::string(251, 's') + ".png";
  const RunResult r = Run({"export", "walk.spf", name, "--finish", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  MAS::Bitmap sheet;
  ASSERT_FALSE(sheet.Load(PathOf(name).c_str()));
  EXPECT_EQ(sheet.w(), 4 * 40);
}

TEST_F(SpftoolOutputs, ALinkToAFileNotMadeYetKeepsLinkingToIt) {
  fs::create_directory(PathOf("sheets"));
  fs::create_symlink("sheets/walk.bmp", PathOf("walk.bmp"));
  const RunResult r = Run({"export", "walk.spf", "walk.bmp", "--finish", "3"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(PathOf("walk.bmp")));
  EXPECT_EQ(Content("sheets/walk.bmp").substr(0, 2), "BM");
}

// A named pipe is no file to replace.
TEST_F(SpftoolOutputs, NamedPipesAreRefused) {
  ASSERT_EQ(mkfifo(PathOf("pipe.bmp").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(PathOf("pipe.gif").c_str(), 0644), 0);
  const std::vector<std::string> before = Listing();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"export", "walk.spf", "pipe.bmp", "--finish", "3"},
       "pipe.bmp: it cannot be replaced: it is a named pipe, not a regular file"},
      {{"export", "walk.spf", "pipe.gif", "--finish", "3"},
       "pipe.gif: it cannot be replaced: it is a named pipe, not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "spftool: " + c.error + "\n");
    EXPECT_EQ(Listing(), before);
  }
  EXPECT_TRUE(fs::is_fifo(PathOf("pipe.bmp")));
}

}  // namespace
