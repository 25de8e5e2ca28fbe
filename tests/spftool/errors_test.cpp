// Every bad input of every command: the exit status (1 for a bad or damaged
// input or a failed write, 2 for a usage error), one line on stderr naming
// the file at fault, and nothing left behind in the folder.
#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "spftool_run.h"
#include "sprite_samples.h"

namespace {

// One row of a test's table: the arguments to run spftool with and what must come of it. Each test
// hands its rows to Expect, which runs them in order in the folder SetUp filled, so the names in
// args are those SetUp or the test itself created, or names left absent on purpose.
struct Case {
  std::vector<std::string> args;
  int status;
  std::string named;  // what the message must name; "" for usage errors without a file
};

void WriteBytes(const std::string& path, const std::string& bytes) {
  // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
  // before the next step reads them. Binary mode keeps them exactly as given.
  std::ofstream(path, std::ios::binary) << bytes;
}

class SpftoolErrors : public SpftoolTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, as Save and PathOf below belong to it.
    SpftoolTest::SetUp();
    SpriteDocument d;
    SetRectangle(d, -20, -30, 20, 30);
    GivePicture(AddPlainObject(d, "arm"), 30, 30);
    const std::string good = Save(d, "good.spf");
    std::ifstream in(good, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Half the bytes leave the beginning intact, so the file is recognised and then found to end
    // early; text.spf fails sooner, as no sprite file at all.
    WriteBytes(PathOf("damaged.spf"), bytes.substr(0, bytes.size() / 2));
    WriteBytes(PathOf("text.spf"), "not a sprite file\n");
    // Zero width, set only after good.spf was saved with its 40 by 60 rectangle, so flat.spf alone
    // has nothing to export.
    d.x2 = d.x1;
    Save(d, "flat.spf");
    ASSERT_TRUE(d.tiles[0]->Save(PathOf("good.bmp").c_str()));
    // It opens with a bitmap's two signature letters, so the failure has to come from what follows
    // them.
    WriteBytes(PathOf("bad.bmp"), "BM but nothing of a picture after it");
    // A regular file standing where some cases need a folder, as in "afile/out.png".
    WriteBytes(PathOf("afile"), "");
  }

  void Expect(const std::vector<Case>& cases) {
    // Taken once, after the test has made its own files and before the first run; a file left by
    // one case therefore fails the later cases too.
    const std::vector<std::string> before = Listing();
    for (const Case& c : cases) {
      std::string line;
      for (const std::string& a : c.args) line += a + " ";
      SCOPED_TRACE(line);
      const RunResult r = Run(c.args);
      EXPECT_EQ(r.status, c.status) << r.err;
      // Searching backwards from position 0 can match only at the start, so this checks the
      // prefix.
      EXPECT_EQ(r.err.rfind("spftool: ", 0), 0u) << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
      // A substring match: a case may give just the name, or the name with the reason after it.
      EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(Listing(), before);
    }
  }
};

TEST_F(SpftoolErrors, Program) {
  Expect({
      {{}, 2, "command"},
      {{"explode", "good.spf"}, 2, "explode"},
      {{"--frobnicate"}, 2, "--frobnicate"},
  });
}

TEST_F(SpftoolErrors, InfoAndCheck) {
  Expect({
      {{"info", "missing.spf"}, 1, "missing.spf"},
      {{"info", "damaged.spf", "--json"}, 1, "damaged.spf: the file ends early"},
      {{"info", "text.spf"}, 1, "text.spf: it is not a sprite file"},
      {{"info", "good.spf", "--yaml"}, 2, "--yaml"},
      {{"check", "missing.spf"}, 1, "missing.spf"},
      {{"check", "damaged.spf"}, 1, "damaged.spf: the file ends early"},
      {{"check", "text.spf"}, 1, "text.spf"},
      {{"check"}, 2, "FILE"},
  });
}

// What is no regular file is refused at once: a named pipe without a
// writer would keep a plain open waiting for ever.
TEST_F(SpftoolErrors, SpriteFilesThatAreNoFiles) {
  // The pipe and the folder must exist before Expect takes its listing, or they would count as
  // left behind.
  ASSERT_EQ(mkfifo(PathOf("pipe.spf").c_str(), 0600), 0);
  std::filesystem::create_directory(PathOf("folder.spf"));
  Expect({
      {{"info", "pipe.spf"}, 1, "pipe.spf: it is a named pipe, not a file"},
      {{"check", "folder.spf"}, 1, "folder.spf: it is a folder"},
      {{"export", "pipe.spf", "out.png"}, 1, "pipe.spf: it is a named pipe, not a file"},
      {{"frame", "folder.spf", "0", "out.png"}, 1, "folder.spf: it is a folder"},
  });
}

TEST_F(SpftoolErrors, Export) {
  // Usage errors run on good.spf, so the sprite cannot be the cause. Frames run from 0 to 255, so
  // 256 is just out of range; "5,1,5,9" has equal x values and so no width. Columns and data are
  // refused for a .gif, though a .png takes both.
  Expect({
      {{"export", "missing.spf", "out.png"}, 1, "missing.spf"},
      {{"export", "damaged.spf", "out.png"}, 1, "damaged.spf"},
      {{"export", "flat.spf", "out.png"}, 1, "flat.spf: The export rectangle has no width or height."},
      {{"export", "good.spf", "nofolder/out.png"}, 1, "nofolder/out.png"},
      {{"export", "good.spf", "afile/out.png"}, 1, "afile/out.png"},
      {{"export", "good.spf", "out.png", "--data", "nofolder/out.json"}, 1, "nofolder/out.json"},
      {{"export", "good.spf", "nofolder/out.gif"}, 1, "nofolder/out.gif"},
      {{"export", "good.spf", "out.jpg"}, 2, "out.jpg"},
      {{"export", "good.spf", "out"}, 2, "out"},
      {{"export", "good.spf", "out.png", "--start", "256"}, 2, "--start"},
      {{"export", "good.spf", "out.png", "--finish", "-1"}, 2, "--finish"},
      {{"export", "good.spf", "out.png", "--start", "x"}, 2, "--start"},
      {{"export", "good.spf", "out.png", "--start", "9", "--finish", "8"}, 2, "--start"},
      {{"export", "good.spf", "out.png", "--rect", "1,2,3"}, 2, "--rect"},
      {{"export", "good.spf", "out.png", "--rect", "1,2,3,x"}, 2, "--rect"},
      {{"export", "good.spf", "out.png", "--rect", "5,1,5,9"}, 2, "--rect"},
      {{"export", "good.spf", "out.png", "--bg", "1,2"}, 2, "--bg"},
      {{"export", "good.spf", "out.png", "--bg", "0,0,256"}, 2, "--bg"},
      {{"export", "good.spf", "out.png", "--columns", "0"}, 2, "--columns"},
      {{"export", "good.spf", "out.png", "--fps", "0"}, 2, "--fps"},
      {{"export", "good.spf", "out.gif", "--columns", "4"}, 2, "--columns"},
      {{"export", "good.spf", "out.gif", "--data", "out.json"}, 2, "--data"},
  });
}

TEST_F(SpftoolErrors, Frame) {
  // "N" is how the message names the frame argument. A .gif is refused here, though export writes
  // one.
  Expect({
      {{"frame", "missing.spf", "0", "out.png"}, 1, "missing.spf"},
      {{"frame", "damaged.spf", "0", "out.png"}, 1, "damaged.spf"},
      {{"frame", "good.spf", "0", "nofolder/out.png"}, 1, "nofolder/out.png"},
      {{"frame", "good.spf", "256", "out.png"}, 2, "N"},
      {{"frame", "good.spf", "-1", "out.png"}, 2, "N"},
      {{"frame", "good.spf", "one", "out.png"}, 2, "N"},
      {{"frame", "good.spf", "0", "out.gif"}, 2, "out.gif"},
      {{"frame", "good.spf", "0", "out.png", "--zoom", "3"}, 2, "--zoom"},
      {{"frame", "good.spf", "0", "out.png", "--onion", "256"}, 2, "--onion"},
      {{"frame", "good.spf", "0", "out.png", "--bg", "a,b,c"}, 2, "--bg"},
  });
}

TEST_F(SpftoolErrors, Pictures) {
  // The output is a folder, so the existing regular file afile is in its way.
  Expect({
      {{"pictures", "missing.spf", "out"}, 1, "missing.spf"},
      {{"pictures", "damaged.spf", "out"}, 1, "damaged.spf"},
      {{"pictures", "good.spf", "nofolder/out"}, 1, "nofolder/out"},
      {{"pictures", "good.spf", "afile"}, 1, "afile"},
      {{"pictures", "good.spf", "out", "--format", "jpg"}, 2, "--format"},
  });
}

TEST_F(SpftoolErrors, New) {
  // The unusable picture is tried both after a good one and before it; in either order no out.spf
  // may remain.
  Expect({
      {{"new", "out.spf", "good.bmp", "missing.bmp"}, 1, "missing.bmp: there is no such file"},
      {{"new", "out.spf", "bad.bmp", "good.bmp"}, 1, "bad.bmp"},
      {{"new", "out.spf", "good.spf"}, 1, "good.spf"},
      {{"new", "nofolder/out.spf", "good.bmp"}, 1, "nofolder/out.spf"},
      {{"new", "out.spf"}, 2, "PICTURE"},
  });
}

}  // namespace
