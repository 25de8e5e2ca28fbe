// Packed sheets read by a loader that no one here wrote: Phaser 3 in
// headless Chromium draws every frame from the pages and the atlas data,
// or every frame of every clip from the animations it makes of the frame
// tags, and each drawing is the strip export's frame pixel for pixel. Skipped,
// with the reason, where Node.js, Chromium or the packages are missing
// (scripts/check-loaders installs them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "walk_document.h"

namespace {

using json = nlohmann::json;

// Runs the loader's check on CHECK.json in the folder: its exit status and
// what it printed.
RunResult RunPhaser(const std::string& checkfile) {
  const std::string output = checkfile + ".out";
  const std::string command = "node " CUTOUT_SOURCE_DIR "/tests/loaders/phaser_atlas.cjs '" + checkfile + "' > '" +
                              output + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(output);
  const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed, ""};
}

struct LoaderCase {
  const char* name;
  std::vector<std::string> options;
  bool multiatlas;
  bool clips;  // the walk's clips, played as Phaser's animations
};

void PrintTo(const LoaderCase& c, std::ostream* out) { *out << c.name; }

class Phaser : public SpftoolTest, public ::testing::WithParamInterface<LoaderCase> {};

TEST_P(Phaser, DrawsEveryPackedFrameAsTheStripShowsIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the files are the same from the optimised build, which runs this with the engine at full speed";
#endif
  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Node.js is not installed";
  const LoaderCase& c = GetParam();
  SpriteDocument walk = WalkDocument();
  walk.clips = {{"idle", 0, 7}, {"walk", 8, 23}, {"back", 20, 40}};
  const std::string file = Save(walk);
  std::vector<std::string> args = {"export", file, "sheet.png", "--pack", "--trim", "--bg", "none", "--data",
                                   "sheet.json"};
  if (!c.clips) args.insert(args.end(), {"--finish", "40"});
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run({"export", file, "strip.png", "--finish", "40"});
  ASSERT_EQ(r.status, 0) << r.err;

  json check = {{"data", "sheet.json"}, {"strip", "strip.png"}, {"framew", 40}, {"frameh", 60},
                {"originx", 20},        {"originy", 30},        {"multiatlas", c.multiatlas}};
  if (!c.multiatlas) check["image"] = "sheet.png";
  if (c.clips) {
    for (const Clip& clip : walk.clips)
      check["clips"].push_back({{"name", clip.name}, {"first", clip.first}, {"count", clip.last - clip.first + 1}});
  } else {
    for (int k = 0; k <= 40; ++k) check["frames"].push_back("walk " + std::to_string(k));
  }
  std::ofstream(PathOf("check.json")) << check.dump();

  const RunResult phaser = RunPhaser(PathOf("check.json"));
  if (phaser.status == 77) GTEST_SKIP() << phaser.out;
  EXPECT_EQ(phaser.status, 0) << phaser.out;
  std::cout << phaser.out;
}

INSTANTIATE_TEST_SUITE_P(Sheets, Phaser,
                         ::testing::Values(LoaderCase{"one_page", {"--padding", "2", "--extrude", "1"}, false, false},
                                           LoaderCase{"array", {"--data-format", "array"}, false, false},
                                           LoaderCase{"pages", {"--max-size", "80"}, true, false},
                                           LoaderCase{"clips", {"--clips", "--data-format", "array"}, false, true}),
                         [](const ::testing::TestParamInfo<LoaderCase>& info) { return info.param.name; });

}  // namespace
