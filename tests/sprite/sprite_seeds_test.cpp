// The fuzzer's seeds and finds (tests/sprite/sprite_seeds/, uncompressed
// streams) replayed through the reader in every build: those named
// "refused_*" are refused with a reason, the others read.
#include <allegro.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace {

namespace fs = std::filesystem;

TEST(SpriteSeeds, EachIsReadOrRefusedAsItsNameSays) {
  ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
  set_color_depth(32);
  const fs::path seeds = fs::path(CUTOUT_SOURCE_DIR) / "tests/sprite/sprite_seeds";
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes stream{std::istreambuf_iterator<char>(in), {}};
    SpriteDocument d;
    const char* failure = ReadStream(stream, d);
    if (entry.path().filename().string().rfind("refused_", 0) == 0) EXPECT_NE(failure, nullptr);
    else EXPECT_EQ(failure, nullptr) << failure;
    ++count;
  }
  EXPECT_GT(count, 0) << "no seeds in " << seeds;
  allegro_exit();
}

}  // namespace
