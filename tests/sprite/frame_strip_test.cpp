// The frame strip as the core makes and writes it: a strip that cannot hold
// every object is not made, and says which object and frame; a strip is
// written whole or not at all, with the reason the system gave.
#include <allegro.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "pictures.h"
#include "sprite/frame_strip.h"
#include "tests/write_faults.h"

namespace {

namespace fs = std::filesystem;

class FrameStrip : public AllegroMemory {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/frame-strip-test-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string OldFile(const std::string& name) const {
    std::ofstream(dir_ + "/" + name) << "the old content";
    return dir_ + "/" + name;
  }
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::set<std::string> Listing() const {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }

  std::string dir_;
};

// 40000 pixels long: its rotation square would need 6.4 GB. It shows from
// frame 3 on; an object hidden everywhere is never drawn, so it is no
// trouble however large.
TEST_F(FrameStrip, AStripThatCannotDrawAnObjectIsNotMadeAndSaysWhichAndWhere) {
  auto small = MakeTile(10, 10, 255, 0, 0);
  auto huge = MakeTile(40000, 1, 0, 0, 255);
  auto hidden = MakeTile(40000, 1, 0, 255, 0);
  for (int f = 0; f < kFrames; ++f) {
    huge->visible[f] = f >= 3;
    hidden->visible[f] = 0;
  }
  const Tile* objects[] = {small.get(), hidden.get(), huge.get()};
  MAS::Bitmap strip;
  const ExportRange early{-20, -20, 20, 20, 0, 2}, late{-20, -20, 20, 20, 1, 5};
  EXPECT_TRUE(composestrip(strip, objects, 3, early, kOneRow, makecol(0, 0, 0)));
  const StripComposition composed = composestrip(strip, objects, 3, late, kOneRow, makecol(0, 0, 0));
  EXPECT_FALSE(composed);
  EXPECT_EQ(composed.object, 2);
  EXPECT_EQ(composed.frame, 3);
  EXPECT_FALSE(strip);
}

TEST_F(FrameStrip, AStripTooLargeForItsFormatIsRefusedBeforeAnythingIsWritten) {
  MAS::Bitmap strip(70000, 2);
  strip.Clear(makecol(1, 2, 3));
  const std::pair<const char*, const char*> cases[] = {{"wide.tga", "a TGA holds at most 65535 pixels a side"},
                                                       {"wide.pcx", "a PCX holds at most 65535 pixels a side"}};
  for (const auto& [name, reason] : cases) {
    SCOPED_TRACE(name);
    const std::string old = OldFile(name);
    EXPECT_EQ(writestrip(old.c_str(), strip), reason);
    EXPECT_EQ(Content(old), "the old content");
  }
  EXPECT_EQ(Listing(), (std::set<std::string>{"wide.pcx", "wide.tga"}));
}

// One write fails, the first or one further on, and the others go through:
// the strip's file keeps its old content, and the reason is the system's.
TEST_F(FrameStrip, AWriteThatFailsOnceLeavesTheOldFileAndSaysWhy) {
  MAS::Bitmap strip(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) strip.PutPixel(x, y, makecol(x & 255, y & 255, (x * y) & 255));
  struct Case {
    const char* name;
    long nth;
    int error;
    std::string reason;
  } cases[] = {
      {"walk.bmp", 1, EIO, "not all of the data could be written: Input/output error"},
      {"walk.bmp", 4, ENOSPC, "not all of the data could be written; the disk may be full"},
      {"walk.tga", 3, EIO, "not all of the data could be written: Input/output error"},
      {"walk.pcx", 2, EDQUOT, "not all of the data could be written; the disk may be full"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << ", write " << c.nth);
    const std::string old = OldFile(c.name);
    WriteFault fault(c.nth, c.error);
    EXPECT_EQ(writestrip(old.c_str(), strip), c.reason);
    EXPECT_TRUE(fault.happened());
    EXPECT_EQ(Content(old), "the old content");
    EXPECT_EQ(Listing(), std::set<std::string>{c.name});
    fs::remove(old);
  }
}

}  // namespace
