// The fuzzer's seeds and finds (tests/sprite/sprite_seeds/, uncompressed
// streams) replayed through the reader in every build: those named
// "refused_*" are refused with a reason, the others read; and each packed
// into a file loads as its stream reads.
#include <allegro.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "sprite/packed_file.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace {

namespace fs = std::filesystem;

TEST(SpriteSeeds, EachIsReadOrRefusedAsItsNameSays) {
  ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
  set_color_depth(32);
  const fs::path seeds = fs::path(CUTOUT_SOURCE_DIR) / "tests/sprite/sprite_seeds";
  const std::string packed = (fs::temp_directory_path() / ("sprite-seed-" + std::to_string(getpid()))).string();
  int count = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(seeds)) {
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const Bytes stream{std::istreambuf_iterator<char>(in), {}};
    SpriteDocument d;
    const char* failure = ReadStream(stream, d);
    if (entry.path().filename().string().rfind("refused_", 0) == 0) EXPECT_NE(failure, nullptr);
    else EXPECT_EQ(failure, nullptr) << failure;
    // Packed into a file, it loads, unpacked as it is read, to the same.
    PACKFILE* f = openpackedforwriting(packed.c_str());
    ASSERT_NE(f, nullptr);
    pack_fwrite(stream.data(), static_cast<long>(stream.size()), f);
    ASSERT_EQ(pack_fclose(f), 0);
    SpriteDocument loaded;
    EXPECT_EQ(loadspritefile(packed.c_str(), loaded), failure ? failure : "");
    if (!failure) ExpectSameDocument(d, loaded);
    ++count;
  }
  EXPECT_GT(count, 0) << "no seeds in " << seeds;
  fs::remove(packed);
  allegro_exit();
}

}  // namespace
