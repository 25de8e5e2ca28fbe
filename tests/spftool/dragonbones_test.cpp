// spftool export to DragonBones, loaded by the DragonBones runtime that no
// one here wrote: for each document of a table, the armature it builds from
// the skeleton and the atlas, played frame by frame, holds every bone where
// info --json puts the object's pivot, turned, stretched and mirrored as the
// document has it, and every slot shown or hidden as the object is.
// Skipped, with the reason, where Node.js or the package is missing
// (scripts/check-engines installs them). Beside it, the files themselves:
// all three or none, and the atlas's picture holding each picture.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/pictures/picture_file.h"
#include "spftool_run.h"
#include "sprite_samples.h"
#include "sprite/rigging.h"
#include "walk_document.h"

namespace {

using json = nlohmann::json;

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

// Own values that vary with the frame: moving, turning both ways, stretching.
Pose Swing(double x, double y, int f, int k) {
  Pose p;
  p.x = x + (f % 7) * 1.5 - 4;
  p.y = y - (f % 5) * 0.75;
  p.angle = (f * (9 + 4 * k)) % 256 - 100;
  p.stretch = 70 + (f * 13 + 20 * k) % 90;
  return p;
}

// A body, an upper arm hanging on it by its shoulder and a hand hanging on
// the arm by the wrist, all pivots off the pictures' centres, swinging over
// the first 24 frames; the hand hidden in some of them. With `mirrored`,
// the body is upside down in every other frame, and the arm in every third.
SpriteDocument Arm(bool mirrored) {
  SpriteDocument d;
  SetRectangle(d, -60, -60, 60, 60);
  AddSquare(d, "body", 20, 40, 200, 50, 50);
  AddSquare(d, "arm", 8, 24, 50, 200, 50);
  AddSquare(d, "hand", 9, 7, 50, 50, 200);
  givejoints(d);
  EXPECT_EQ(setpivot(d, 0, {6, 31}), "");
  EXPECT_EQ(setpivot(d, 1, {4, 2.5}), "");
  EXPECT_EQ(setpivot(d, 2, {1, 3.5}), "");
  EXPECT_EQ(setparent(d, 1, 0), "");
  EXPECT_EQ(setparent(d, 2, 1), "");
  for (int f = 0; f < 24; ++f) {
    Pose body = Swing(5, -3, f, 0), arm = Swing(4, -20, f, 1), hand = Swing(1, 21, f, 2);
    body.flip = mirrored && f % 2 == 1;
    arm.flip = mirrored && f % 3 == 0;
    EXPECT_EQ(setownpose(d, 0, f, body), "");
    EXPECT_EQ(setownpose(d, 1, f, arm), "");
    EXPECT_EQ(setownpose(d, 2, f, hand), "");
    d.tiles[2]->visible[f] = f % 5 != 2;
  }
  return d;
}

SpriteDocument Clips() {
  SpriteDocument d = Arm(false);
  d.clips = {{"idle", 0, 5}, {"wave", 6, 23}, {"overlap", 4, 9}};
  return d;
}

// Names that JSON must escape, two objects that share a name with another
// or with the root bone, and an object without a picture, which has a
// bone and a slot that shows nothing.
SpriteDocument Names() {
  SpriteDocument d = Arm(true);
  d.names = {"say \"hi\"", "back\\slash", "h\xc3\xa4nd \xe2\x9c\x8b"};
  AddSquare(d, "root", 5, 5, 9, 9, 9).x[3] = 7;
  AddSquare(d, "back\\slash", 6, 4, 90, 90, 90).y[1] = -5;
  AddPlainObject(d, "empty").angle[2] = 40;
  d.clips = {{"w\xc3\xa4ve \"1\" \\", 0, 11}, {"rest", 12, 23}};
  return d;
}

struct DragonBonesCase {
  const char* name;
  std::function<SpriteDocument()> document;
  std::vector<std::string> options;
  std::vector<std::string> animations;  // the animations expected, in order
};

void PrintTo(const DragonBonesCase& c, std::ostream* out) { *out << c.name; }

// Runs the runtime's check on CHECK.json: its exit status and what it printed.
RunResult RunCheck(const std::string& checkfile) {
  const std::string output = checkfile + ".out";
  const std::string command = "node " CUTOUT_SOURCE_DIR "/tests/loaders/dragonbones_check.cjs '" + checkfile +
                              "' > '" + output + "' 2>&1";
  const int status = std::system(command.c_str());
  std::ifstream in(output);
  const std::string printed{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, printed, ""};
}

class DragonBones : public SpftoolTest, public ::testing::WithParamInterface<DragonBonesCase> {};

TEST_P(DragonBones, TheRuntimePlaysEveryFrameAsTheDocumentPosesIt) {
  const DragonBonesCase& c = GetParam();
  const SpriteDocument d = c.document();
  const std::string file = Save(d);
  // --format chooses the format whatever OUT's extension, and the files'
  // names are OUT's without it.
  const bool chosen = std::find(c.options.begin(), c.options.end(), "--format") != c.options.end();
  std::vector<std::string> args = {"export", file, chosen ? "figure.json" : "figure.dbjson"};
  args.insert(args.end(), c.options.begin(), c.options.end());
  RunResult r = Run(args);
  ASSERT_EQ(r.status, 0) << r.err;
  r = Run({"info", file, "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::ofstream(PathOf("info.json")) << r.out;

  const json skeleton = ReadJson(PathOf("figure_ske.json"));
  const json atlas = ReadJson(PathOf("figure_tex.json"));
  EXPECT_EQ(skeleton["armature"][0]["name"], "walk");
  EXPECT_EQ(atlas["imagePath"], "figure_tex.png");
  ASSERT_EQ(skeleton["armature"][0]["bone"].size(), d.tiles.size() + 1);
  ASSERT_EQ(skeleton["armature"][0]["slot"].size(), d.tiles.size());

  // Each picture stands on the texture where the atlas says, pixel for pixel.
  MAS::Bitmap texture;
  ASSERT_FALSE(texture.Load(PathOf("figure_tex.png").c_str()));
  std::size_t k = 0;
  for (std::size_t i = 0; i < d.tiles.size(); ++i) {
    const Tile& t = *d.tiles[i];
    if (!t.hasbitmap) continue;
    ASSERT_LT(k, atlas["SubTexture"].size());
    const json& sub = atlas["SubTexture"][k++];
    EXPECT_EQ(sub["name"], skeleton["armature"][0]["slot"][i]["name"]);
    ASSERT_EQ(sub["width"], t.w());
    ASSERT_EQ(sub["height"], t.h());
    ExpectSameRegion(t, 0, 0, texture, sub["x"], sub["y"], t.w(), t.h());
  }
  EXPECT_EQ(k, atlas["SubTexture"].size());

  json check = {{"skeleton", "figure_ske.json"}, {"atlas", "figure_tex.json"}, {"info", "info.json"}};
  std::vector<std::string> names;
  for (const json& animation : skeleton["armature"][0]["animation"]) names.push_back(animation["name"]);
  EXPECT_EQ(names, c.animations);
  for (const std::string& name : c.animations) {
    const int at = clipnamed(d.clips, name);
    check["animations"].push_back({{"name", name}, {"first", at < 0 ? 0 : d.clips[at].first}});
  }
  std::ofstream(PathOf("check.json")) << check.dump();

  if (std::system("node --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "Node.js is not installed";
  const RunResult runtime = RunCheck(PathOf("check.json"));
  if (runtime.status == 77) GTEST_SKIP() << runtime.out;
  EXPECT_EQ(runtime.status, 0) << runtime.out;
  std::cout << runtime.out;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DragonBones,
    ::testing::Values(DragonBonesCase{"no_joints", WalkDocument, {"--finish", "23"}, {"all"}},
                      DragonBonesCase{"off_centre_pivots", [] { return Arm(false); }, {"--finish", "23"}, {"all"}},
                      DragonBonesCase{"mirrored_parent", [] { return Arm(true); }, {"--finish", "23"}, {"all"}},
                      DragonBonesCase{"clips", Clips, {"--clips"}, {"idle", "wave", "overlap"}},
                      DragonBonesCase{"chosen_clips", Clips, {"--clip", "wave", "--clip", "idle"}, {"wave", "idle"}},
                      DragonBonesCase{"format_option", Clips, {"--clip", "wave", "--format", "dragonbones"}, {"wave"}},
                      DragonBonesCase{"names", Names, {"--clips", "--fps", "30"}, {"w\xc3\xa4ve \"1\" \\", "rest"}}),
    [](const ::testing::TestParamInfo<DragonBonesCase>& info) { return info.param.name; });

// Runtimes find bones and slots by name: each is named once, the names
// coming back from the JSON byte for byte.
TEST_F(SpftoolTest, DragonBonesNamesEachBoneOnce) {
  const std::string file = Save(Names());
  const RunResult r = Run({"export", file, "figure.dbjson", "--clips"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json armature = ReadJson(PathOf("figure_ske.json"))["armature"][0];
  std::vector<std::string> bones, parents;
  for (const json& bone : armature["bone"]) {
    bones.push_back(bone["name"]);
    parents.push_back(bone.value("parent", ""));
  }
  EXPECT_EQ(bones, (std::vector<std::string>{"root", "say \"hi\"", "back\\slash", "h\xc3\xa4nd \xe2\x9c\x8b", "root (2)",
                                             "back\\slash (2)", "empty"}));
  EXPECT_EQ(parents, (std::vector<std::string>{"", "root", "say \"hi\"", "back\\slash", "root", "root", "root"}));
  EXPECT_EQ(armature["animation"][0]["name"], "w\xc3\xa4ve \"1\" \\");
}

TEST_F(SpftoolTest, DragonBonesExportRefusesTheSheetsOptions) {
  const std::string file = Save(Arm(false));
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"export", file, "out.dbjson", "--pack"},
           {"export", file, "out.dbjson", "--data", "out.json"},
           {"export", file, "out.dbjson", "--columns", "4"},
           {"export", file, "out", "--format", "dragonbone"},
       }) {
    const RunResult r = Run(args);
    EXPECT_EQ(r.status, 2) << args[3] << ": " << r.err;
  }
  EXPECT_EQ(Listing(), std::vector<std::string>{"walk.spf"});
}

// A name that is not UTF-8 text, which no JSON string holds, and a picture
// wider than a texture may be: a clear error, exit 1, and no file.
TEST_F(SpftoolTest, DragonBonesExportRefusesWhatItCannotHold) {
  SpriteDocument badname = Arm(false);
  badname.names[1] = "arm\xff";
  SpriteDocument wide = Arm(false);
  AddSquare(wide, "wide", 4095, 2, 1, 2, 3);
  const std::pair<SpriteDocument*, const char*> cases[] = {{&badname, "not UTF-8"}, {&wide, "4096"}};
  for (const auto& [document, why] : cases) {
    const RunResult r = Run({"export", Save(*document), "out.dbjson"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find(why), std::string::npos) << r.err;
    EXPECT_EQ(Listing(), std::vector<std::string>{"walk.spf"});
  }
}

TEST_F(SpftoolTest, DragonBonesExportWritesNoFileWhereOneCannotBeWritten) {
  const std::string file = Save(Arm(false));
  // A folder that is not there, and a folder where the texture would go
  // (which stops even root, who may write anywhere).
  ASSERT_EQ(mkdir(PathOf("out_tex.png").c_str(), 0700), 0);
  for (const std::string& out : {PathOf("missing/out.dbjson"), PathOf("out.dbjson")}) {
    const RunResult r = Run({"export", file, out, "--format", "dragonbones"});
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_NE(r.err.find("out_"), std::string::npos) << r.err;
    std::cout << r.err;
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"out_tex.png", "walk.spf"}));
}

}  // namespace
