// What spftool writes to and reads from, beyond plain files in a plain
// folder: a sheet and its data that cannot both be written leave both as
// they were; names of the longest length; links to files not made yet;
// named pipes and folders, refused without waiting, and pictures that
// cannot be read, with the system's reason; a file size limit that ends the
// program, which takes its temporary file with it; sheets their format
// cannot hold, and objects there is no memory to draw, refused before
// anything is written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spftool_run.h"
#include "sprite_samples.h"

namespace {

namespace fs = std::filesystem;

// A limit on the processes started while it lives, which keep the default
// response to reaching it (SIGXFSZ ends a process that writes past its
// file size limit). No core file is written.
class ChildLimit {
 public:
  ChildLimit(int resource, rlim_t soft) : resource_(resource) {
    getrlimit(resource_, &old_);
    getrlimit(RLIMIT_CORE, &oldcore_);
    const rlimit limit = {soft, old_.rlim_max}, nocore = {0, oldcore_.rlim_max};
    setrlimit(RLIMIT_CORE, &nocore);
    setrlimit(resource_, &limit);
  }
  ~ChildLimit() {
    setrlimit(resource_, &old_);
    setrlimit(RLIMIT_CORE, &oldcore_);
  }
  ChildLimit(const ChildLimit&) = delete;
  ChildLimit& operator=(const ChildLimit&) = delete;

 private:
  int resource_;
  rlimit old_, oldcore_;
};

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

TEST_F(SpftoolOutputs, ASheetAndItsDataAreBothKeptWhenEitherCannotBeWritten) {
  struct Case {
    std::string sheet, data;
  } cases[] = {{"folder.png", "sheet.json"}, {"sheet.png", "folder.json"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet + " with " + c.data);
    OldFile("sheet.png");
    OldFile("sheet.json");
    fs::create_directory(PathOf("folder.png"));
    fs::create_directory(PathOf("folder.json"));
    const std::vector<std::string> before = Listing();
    const RunResult r = Run({"export", "walk.spf", c.sheet, "--finish", "3", "--data", c.data});
    EXPECT_EQ(r.status, 1);
    const std::string folder = c.sheet.rfind("folder", 0) == 0 ? c.sheet : c.data;
    EXPECT_EQ(r.err, "spftool: " + folder + ": it cannot be replaced: Is a directory\n");
    EXPECT_EQ(Content("sheet.png"), "the old content");
    EXPECT_EQ(Content("sheet.json"), "the old content");
    EXPECT_EQ(Listing(), before);
  }
}

// The data written over the sheet would leave only the data: two outputs
// that are one file are a usage error, and nothing is written. A file that
// exists is recognised whatever names it; one not made yet by where its
// name leads.
TEST_F(SpftoolOutputs, DataThatWouldGoIntoTheSheetItselfIsRefused) {
  fs::create_directory(PathOf("sheets"));
  OldFile("sheet.png");
  fs::create_symlink("sheet.png", PathOf("link.json"));
  fs::create_symlink("sheet.png", PathOf("alias.png"));
  fs::create_hard_link(PathOf("sheet.png"), PathOf("hard.json"));
  fs::create_symlink("sheets/new.png", PathOf("newlink.json"));
  fs::create_symlink("sheets", PathOf("folderlink"));
  struct Case {
    std::string sheet, data;
  } cases[] = {
      {"sheet.png", "sheet.png"},        {"sheet.png", "./sheet.png"},        {"sheet.png", "sheets/../sheet.png"},
      {"sheet.png", "link.json"},        {"alias.png", "sheet.png"},          {"sheet.png", "hard.json"},
      {"new.png", "new.png"},            {"sheets/new.png", "newlink.json"},  {"folderlink/new.png", "sheets/new.png"},
      {PathOf("new.png"), "new.png"},
  };
  const std::vector<std::string> before = Listing();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet + " with " + c.data);
    OldFile("sheet.png");
    const RunResult r = Run({"export", "walk.spf", c.sheet, "--finish", "3", "--data", c.data});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "spftool: --data " + c.data + " names the sheet itself\n");
    EXPECT_EQ(Content("sheet.png"), "the old content");
    EXPECT_EQ(Listing(), before);
    EXPECT_FALSE(fs::exists(PathOf("sheets/new.png")));
  }
  const RunResult other = Run({"export", "walk.spf", "sheets/new.png", "--finish", "3", "--data", "sheet.json"});
  EXPECT_EQ(other.status, 0) << other.err;
}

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

// A named pipe opened to be read or written waits for the other end; these
// are refused at once.
TEST_F(SpftoolOutputs, NamedPipesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(PathOf("pipe.bmp").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo(PathOf("pipe.gif").c_str(), 0644), 0);
  fs::create_directory(PathOf("folder.bmp"));
  const std::vector<std::string> before = Listing();
  struct Case {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"export", "walk.spf", "pipe.bmp", "--finish", "3"},
       "pipe.bmp: it cannot be replaced: it is a named pipe, not a regular file"},
      {{"export", "walk.spf", "pipe.gif", "--finish", "3"},
       "pipe.gif: it cannot be replaced: it is a named pipe, not a regular file"},
      {{"new", "out.spf", "pipe.bmp"}, "pipe.bmp: it is not a regular file"},
      {{"new", "out.spf", "folder.bmp"}, "folder.bmp: it is a folder, not a picture file"},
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

TEST_F(SpftoolOutputs, AnUnreadablePictureSaysSo) {
  OldFile("shut.bmp", "not to be read");
  fs::permissions(PathOf("shut.bmp"), fs::perms::none);
  if (access(PathOf("shut.bmp").c_str(), R_OK) == 0) GTEST_SKIP() << "permissions do not stop this user (root)";
  const RunResult r = Run({"new", "out.spf", "shut.bmp"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "spftool: shut.bmp: it cannot be opened: Permission denied\n");
}

// The strip of all 256 frames of a rectangle 300 wide is 76800 pixels wide.
TEST_F(SpftoolOutputs, ASheetItsFormatCannotHoldIsRefused) {
  const std::vector<std::string> before = Listing();
  for (const std::string format : {"TGA", "PCX"}) {
    std::string name = "wide." + format;
    const RunResult r = Run({"export", "walk.spf", name, "--rect", "-150,-20,150,20"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "spftool: " + name + ": a " + format + " holds at most 65535 pixels a side\n");
    EXPECT_EQ(Listing(), before);
  }
  EXPECT_EQ(Run({"export", "walk.spf", "wide.bmp", "--rect", "-150,-20,150,20"}).status, 0);
}

// Past the file size limit the system ends the program with SIGXFSZ, in
// the middle of writing the sheet.
TEST_F(SpftoolOutputs, AProgramEndedWhileWritingLeavesTheOldFileAndNoTemporaryOne) {
  OldFile("walk.bmp");
  const std::vector<std::string> before = Listing();
  RunResult r;
  {
    ChildLimit limit(RLIMIT_FSIZE, 20000);
    r = Run({"export", "walk.spf", "walk.bmp"});
  }
  EXPECT_EQ(r.status, -1) << "not ended by a signal: " << r.err;
  EXPECT_EQ(Content("walk.bmp"), "the old content");
  EXPECT_EQ(Listing(), before);
}

// A picture 16384 pixels long turns in a square of 16384 x 16384, 1 GB;
// with 400 MB of address space there is no room for it.
TEST_F(SpftoolOutputs, AnObjectThereIsNoMemoryToDrawStopsTheExport) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#endif
  SpriteDocument d;
  SetRectangle(d, -20, -30, 20, 30);
  AddSquare(d, "arm", 30, 30, 200, 0, 0);
  Tile& long_one = AddSquare(d, "long one", 16384, 1, 0, 0, 200);
  for (int f = 0; f < 5; ++f) long_one.visible[f] = 0;
  Save(d, "long.spf");
  OldFile("walk.png");
  const std::vector<std::string> before = Listing();
  RunResult r;
  {
    ChildLimit limit(RLIMIT_AS, 400L * 1024 * 1024);
    r = Run({"export", "long.spf", "walk.png", "--finish", "9"});
  }
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "spftool: walk.png: object \"long one\" cannot be drawn in frame 5: there is not enough memory to turn "
            "its picture\n");
  EXPECT_EQ(Content("walk.png"), "the old content");
  EXPECT_EQ(Listing(), before);
}

}  // namespace
