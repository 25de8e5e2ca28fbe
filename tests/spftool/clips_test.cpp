// Clips from the command line: spftool clips adds and removes them in the
// order given or changes nothing; info lists them; export packs them with
// frame tags, or writes a GIF for each.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "sprite/sprite_file.h"
#include "walk_document.h"

namespace {

using json = nlohmann::json;

// First and last frame both belong to a clip: idle has four frames and turn has one. Clips may
// overlap, as frame 8 is in both walk and turn.
SpriteDocument WalkWithClips() {
  SpriteDocument d = WalkDocument();
  d.clips = {{"idle", 0, 3}, {"walk", 4, 9}, {"turn", 8, 8}};
  return d;
}

// Reads the clips with the loader itself, not through spftool, so the edits are checked apart from
// the tool's own listing.
std::vector<Clip> ClipsIn(const std::string& path) {
  SpriteDocument d;
  EXPECT_EQ(loadspritefile(path.c_str(), d), "");
  return d.clips;
}

struct EditCase {
  const char* name;
  std::vector<std::string> options;
  int status;
  std::vector<Clip> after;  // the file's clips afterwards
};

// GoogleTest calls this to show a case in its messages, in place of the struct's raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class ClipEdits : public SpftoolTest, public ::testing::WithParamInterface<EditCase> {};

// The file is read back after a refusal as well as after a success, so a status of 2 with a
// half-changed file fails.
TEST_P(ClipEdits, ChangeTheFileInOrderOrNotAtAll) {
  const EditCase& c = GetParam();
  const std::string file = Save(WalkWithClips());
  std::vector<std::string> args = {"clips", file};
  args.insert(args.end(), c.options.begin(), c.options.end());
  const RunResult r = Run(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(ClipsIn(file), c.after);
}

// Must stay equal to the clips in WalkWithClips(), as the refused cases expect to find the file
// unchanged.
const std::vector<Clip> kBefore = {{"idle", 0, 3}, {"walk", 4, 9}, {"turn", 8, 8}};

// Edits see the ones before them, so a name can be removed and added again, and then stands last.
// In a=b-c=1-2 the range follows the last equals sign, which leaves a=b-c as the name. Frames end
// at 255, so 200-256 is one too far. The duplicate name and the missing clip each come after a
// valid edit, which must be dropped with them.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipEdits,
    ::testing::Values(
        EditCase{"add", {"--add", "run=10-20"}, 0, {{"idle", 0, 3}, {"walk", 4, 9}, {"turn", 8, 8}, {"run", 10, 20}}},
        EditCase{"remove", {"--remove", "walk"}, 0, {{"idle", 0, 3}, {"turn", 8, 8}}},
        EditCase{"remove_then_add_the_same_name",
                 {"--remove", "walk", "--add", "walk=0-255"},
                 0,
                 {{"idle", 0, 3}, {"turn", 8, 8}, {"walk", 0, 255}}},
        EditCase{"a_name_with_equals_and_dashes", {"--add", "a=b-c=1-2"}, 0,
                 {{"idle", 0, 3}, {"walk", 4, 9}, {"turn", 8, 8}, {"a=b-c", 1, 2}}},
        EditCase{"duplicate_name", {"--add", "run=1-2", "--add", "idle=5-6"}, 2, kBefore},
        EditCase{"beyond_the_frames", {"--add", "run=200-256"}, 2, kBefore},
        EditCase{"first_after_last", {"--add", "run=9-3"}, 2, kBefore},
        EditCase{"no_name", {"--add", "=1-2"}, 2, kBefore},
        EditCase{"malformed", {"--add", "run=1to2"}, 2, kBefore},
        EditCase{"negative", {"--add", "run=-1-2"}, 2, kBefore},
        EditCase{"remove_what_is_not_there", {"--add", "run=1-2", "--remove", "jump"}, 2, kBefore}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

TEST_F(SpftoolTest, ClipsAreListedByClipsInfoAndJson) {
  const std::string file = Save(WalkWithClips());
  RunResult r = Run({"clips", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "idle 0-3\nwalk 4-9\nturn 8-8\n");
  r = Run({"info", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("clip \"walk\" frames 4 to 9\n"), std::string::npos) << r.out;
  r = Run({"info", file, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  // Compared as parsed JSON, so spacing and the order of keys do not matter, while the order of
  // the clips does.
  EXPECT_EQ(json::parse(r.out)["clips"], json::parse(R"([{"name": "idle", "first": 0, "last": 3},
                                                         {"name": "walk", "first": 4, "last": 9},
                                                         {"name": "turn", "first": 8, "last": 8}])"));
}

TEST_F(SpftoolTest, PackedClipsAreTaggedAndKeyedByClip) {
  const RunResult r = Run({"export", Save(WalkWithClips()), "sheet.png", "--pack", "--trim", "--clip", "walk",
                           "--clip", "idle", "--data", "sheet.json", "--data-format", "array"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ifstream in(PathOf("sheet.json"));
  const json data = json::parse(in);
  // Tags count the packed frames, in the order of the --clip options and not the document's: walk
  // has 9 - 4 + 1 = 6 frames and takes 0 to 5, then the four of idle take 6 to 9.
  EXPECT_EQ(data["meta"]["frameTags"], json::parse(R"([{"name": "walk", "from": 0, "to": 5, "direction": "forward"},
                                                       {"name": "idle", "from": 6, "to": 9, "direction": "forward"}])"));
  // The keys count from 0 within each clip, so the document's frame 4 is "walk 0".
  std::vector<std::string> keys;
  for (const json& frame : data["frames"]) keys.push_back(frame["filename"]);
  EXPECT_EQ(keys, (std::vector<std::string>{"walk 0", "walk 1", "walk 2", "walk 3", "walk 4", "walk 5", "idle 0",
                                            "idle 1", "idle 2", "idle 3"}));
}

// A file that does not open or decode gives -1, which no expected count equals.
int GifFrames(const std::string& path) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (!gif) return -1;
  const int frames = DGifSlurp(gif) == GIF_OK ? gif->ImageCount : -1;
  DGifCloseFile(gif, &error);
  return frames;
}

TEST_F(SpftoolTest, EveryClipGetsAGifOfItsOwn) {
  SpriteDocument d = WalkWithClips();
  d.clips.push_back({"up/down", 20, 21});
  const RunResult r = Run({"export", Save(d), "walk.gif", "--clips"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(GifFrames(PathOf("walk-idle.gif")), 4);
  EXPECT_EQ(GifFrames(PathOf("walk-walk.gif")), 6);
  EXPECT_EQ(GifFrames(PathOf("walk-turn.gif")), 1);
  EXPECT_EQ(GifFrames(PathOf("walk-up_down.gif")), 2) << "a slash in a name makes no folder";
  // The name given for the output serves as the stem of the clips' files; no file is made under
  // the name itself.
  EXPECT_FALSE(std::filesystem::exists(PathOf("walk.gif")));
}

TEST_F(SpftoolTest, OneClipExportsAsItsRange) {
  const std::string file = Save(WalkWithClips());
  ASSERT_EQ(Run({"export", file, "clip.png", "--clip", "walk"}).status, 0);
  ASSERT_EQ(Run({"export", file, "range.png", "--start", "4", "--finish", "9"}).status, 0);
  MAS::Bitmap clip, range;
  // Load gives a false value when it succeeds.
  ASSERT_FALSE(clip.Load(PathOf("clip.png").c_str()));
  ASSERT_FALSE(range.Load(PathOf("range.png").c_str()));
  ExpectSamePicture(range, clip);
}

TEST_F(SpftoolTest, ClipOptionsThatCannotBeMetAreRefused) {
  const std::string file = Save(WalkWithClips());
  const std::string plain = Save(WalkDocument(), "plain.spf");
  // A clip that does not exist and options that do not go together give 2. Asking for the clips of
  // a document that has none gives 1: the command is well formed, but the document cannot meet it.
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"export", file, "out.png", "--clip", "jump"}, 2},
      {{"export", file, "out.png", "--clips"}, 2},
      {{"export", file, "out.png", "--clip", "walk", "--clip", "idle"}, 2},
      {{"export", file, "out.png", "--clip", "walk", "--start", "3"}, 2},
      {{"export", file, "out.gif", "--clips", "--clip", "walk"}, 2},
      {{"export", plain, "out.gif", "--clips"}, 1},
  };
  for (const auto& c : cases) {
    const RunResult r = Run(c.args);
    // The message reads the argument at index 3, so a new case needs at least four.
    EXPECT_EQ(r.status, c.status) << c.args[1] << " " << c.args[3] << ": " << r.err;
  }
  // Checked once after the loop: had a refused export written anything, its file would still be
  // here.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"plain.spf", "walk.spf"}));
}

}  // namespace
