// spftool rig, and the joints as info --json and check show them: pivots
// and parents set in the order given with every picture left in place,
// usage errors that leave the file as it was, and damaged or outdated
// joints as check reports them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "spftool_run.h"
#include "sprite/rigging.h"
#include "sprite/sprite_file.h"
#include "sprite_samples.h"

namespace {

using json = nlohmann::json;

// A body, an arm and a hand, each turned and placed differently in every
// frame, none hanging on another yet.
SpriteDocument Parts() {
  // The values depend only on the frame and the object's index, so two calls give equal documents,
  // and a test may compare a file against a fresh call. The order is fixed too: body is object 0,
  // arm 1 and hand 2.
  SpriteDocument d;
  const char* names[] = {"body", "arm", "hand"};
  const int sizes[][2] = {{40, 60}, {10, 30}, {8, 8}};
  for (int i = 0; i < 3; ++i) {
    Tile& t = AddSquare(d, names[i], sizes[i][0], sizes[i][1], 50 * i, 100, 200);
    for (int f = 0; f < kFrames; ++f) {
      // Each field varies with both f and i, so a mixed-up object or frame shows. The hand (i = 2)
      // in frame 5 gets x 25, y -5, angle 20, stretch 65 and no flip, since 5 % 4 is 1. The
      // stretch stays within 60 to 159 and fits its byte; the angle's cast wraps at 256.
      t.x[f] = static_cast<int16_t>(f + 10 * i);
      t.y[f] = static_cast<int16_t>(-f);
      t.angle[f] = static_cast<uint8_t>(f * (i + 2));
      t.stretch[f] = static_cast<uint8_t>(60 + f % 100);
      t.flip[f] = f % 4 == i;
    }
  }
  return d;
}

// Binary mode keeps every byte as stored, which a check for an unchanged file needs. A file that
// cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that returns a
// value. After a failed load the test goes on with whatever the document then holds.
SpriteDocument Load(const std::string& path) {
  SpriteDocument d;
  EXPECT_EQ(loadspritefile(path.c_str(), d), "");
  return d;
}

// Compares the drawn fields only, not pivots or parents. The counts come first because the loop
// indexes both lists; a fatal failure leaves this helper, not the test that called it.
void ExpectSameFields(const SpriteDocument& expected, const SpriteDocument& actual) {
  ASSERT_EQ(actual.tiles.size(), expected.tiles.size());
  for (size_t i = 0; i < expected.tiles.size(); ++i)
    for (int f = 0; f < kFrames; ++f)
      ASSERT_TRUE(fieldsof(*actual.tiles[i], f) == fieldsof(*expected.tiles[i], f)) << "object " << i << " frame " << f;
}

// Pivots and parents are mixed on one command line, and the document as it was before the run
// serves as the expected drawing.
TEST_F(SpftoolTest, RigSetsPivotsAndParentsAndLeavesThePicturesInPlace) {
  const SpriteDocument d = Parts();
  const std::string file = Save(d);
  const RunResult r =
      Run({"rig", file, "--pivot", "arm=5,2", "--parent", "arm=body", "--parent", "hand=arm", "--pivot", "hand=0.5,8"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const SpriteDocument back = Load(file);
  ExpectSameFields(d, back);
  EXPECT_EQ(pivotof(back, 1), (PicturePoint{5, 2}));
  EXPECT_EQ(pivotof(back, 2), (PicturePoint{0.5, 8}));
  // The body was given no pivot, so it reports the centre of its 40 x 60 picture.
  EXPECT_EQ(pivotof(back, 0), (PicturePoint{20, 30}));
  EXPECT_EQ(parentof(back, 1), 0);
  EXPECT_EQ(parentof(back, 2), 1);
}

// The first run ends with the arm free because its --unparent comes after its --parent; a tool
// that handled all --unparent options first would leave it on the body.
TEST_F(SpftoolTest, RigFollowsTheOrderGiven) {
  const std::string file = Save(Parts());
  ASSERT_EQ(Run({"rig", file, "--parent", "arm=body", "--unparent", "arm", "--parent", "hand=body"}).status, 0);
  SpriteDocument back = Load(file);
  EXPECT_EQ(parentof(back, 1), kNoParent);
  EXPECT_EQ(parentof(back, 2), 0);
  // The opposite order: handling all --unparent options last would leave the hand free here. With
  // the first run, this rules out grouping the options by kind either way.
  ASSERT_EQ(Run({"rig", file, "--unparent", "hand", "--parent", "hand=arm"}).status, 0);
  back = Load(file);
  EXPECT_EQ(parentof(back, 2), 1);
  ExpectSameFields(Parts(), back);
}

// Two objects named "twin" make that name ambiguous for the cases below.
TEST_F(SpftoolTest, RigUsageErrorsChangeNothing) {
  SpriteDocument d = Parts();
  AddSquare(d, "twin", 4, 4, 0, 0, 0);
  AddSquare(d, "twin", 4, 4, 0, 0, 0);
  const std::string file = Save(d);
  // Hanging the arm on the body first is what turns body=arm into a loop. The bytes are taken
  // after this run, so they already hold a joint that a failed run could lose.
  ASSERT_EQ(Run({"rig", file, "--parent", "arm=body"}).status, 0);
  const std::string before = FileBytes(file);
  const struct {
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {{"--pivot", "leg=1,2"}, "no object is named \"leg\""},
      {{"--parent", "arm=leg"}, "no object is named \"leg\""},
      {{"--unparent", "leg"}, "no object is named \"leg\""},
      {{"--pivot", "twin=1,2"}, "more than one object is named \"twin\""},
      {{"--parent", "body=arm"}, "--parent body=arm: \"body\" cannot hang on \"arm\", which hangs on it"},
      {{"--parent", "hand=hand"}, "--parent hand=hand: \"hand\" cannot hang on itself"},
      {{"--parent", "hand"}, "--parent hand: expected CHILD=PARENT"},
      {{"--pivot", "arm=1"}, "--pivot arm=1: expected OBJECT=X,Y, X and Y numbers of picture pixels"},
      {{"--pivot", "arm=1,y"}, "--pivot arm=1,y: expected OBJECT=X,Y, X and Y numbers of picture pixels"},
      {{"--pivot", "arm=nan,2"}, "--pivot arm=nan,2: expected OBJECT=X,Y, X and Y numbers of picture pixels"},
      // A good step before a bad one is not written either.
      {{"--pivot", "arm=1,1", "--parent", "body=arm"}, "--parent body=arm: \"body\" cannot hang on \"arm\", which "
                                                       "hangs on it"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    std::vector<std::string> args = {"rig", file};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const RunResult r = Run(args);
    // Usage errors exit with 2, while a damaged file makes check exit with 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, std::string("spftool: ") + c.error + "\n");
    // A plain comparison in EXPECT_TRUE keeps a failure from printing the whole binary file.
    EXPECT_TRUE(FileBytes(file) == before) << "the file changed";
  }
}

TEST_F(SpftoolTest, InfoJsonShowsPivotsParentsAndOwnAndWorldPoses) {
  const SpriteDocument d = JointedDocument();
  const RunResult r = Run({"info", Save(d), "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out);
  // The sizes of this list and of the pose lists below are fatal checks because indexing a const
  // json array past its end is undefined.
  ASSERT_EQ(j["objects"].size(), d.tiles.size());
  // Parents are shown by name, and an object that hangs on nothing has a JSON null rather than an
  // empty string.
  const json nullname = nullptr;
  const json parents[] = {nullname, "body", nullname, "arm"};
  for (int i = 0; i < static_cast<int>(d.tiles.size()); ++i) {
    SCOPED_TRACE(testing::Message() << "object " << i);
    const json& o = j["objects"][i];
    const PicturePoint pivot = pivotof(d, i);
    EXPECT_EQ(o["pivot"], (json{{"x", pivot.x}, {"y", pivot.y}}));
    EXPECT_EQ(o["parent"], parents[i]);
    ASSERT_EQ(o["own"].size(), static_cast<size_t>(kFrames));
    ASSERT_EQ(o["world"].size(), static_cast<size_t>(kFrames));
    for (int f = 0; f < kFrames; ++f) {
      // Both poses go through the same comparison, without a tolerance: the numbers in the JSON
      // text must parse back to exactly what ownpose and worldpose return.
      for (const auto& pose : {std::make_pair("own", ownpose(d, i, f)), std::make_pair("world", worldpose(d, i, f))}) {
        const json& v = o[pose.first][f];
        ASSERT_EQ(v, (json{{"x", pose.second.x},
                           {"y", pose.second.y},
                           {"angle", pose.second.angle},
                           {"stretch", pose.second.stretch},
                           {"flip", pose.second.flip}}))
            << pose.first << " frame " << f;
      }
    }
  }
}

TEST_F(SpftoolTest, CheckReadsTheJoints) {
  SpriteDocument d = JointedDocument();
  const std::string good = Save(d, "good.spf");
  EXPECT_EQ(Run({"check", good}).status, 0);
  // Joints that no longer make the poses are fitted, and said to be.
  d.tiles[3]->y[40] += 3;
  const std::string changed = Save(d, "changed.spf");
  RunResult r = Run({"check", changed});
  // Fields that disagree with the joints are only reported, so the status stays 0 with a message
  // on stderr; the damaged file further down gives 1.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "spftool: " + changed +
                       ": The file places \"hand\" otherwise than their joints do: a program that knows no joints has "
                       "changed it. The file's places were kept and the joints fitted to them.\n");
  // A damaged extension: its last byte, a checksum's, changed, in a file
  // that holds its stream stored as it is.
  Bytes stream = StreamOf(JointedDocument());
  // Flipping one bit guarantees a different byte whatever the checksum was.
  stream.back() ^= 1;
  const std::string damaged = PathOf("damaged.spf");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // next run reads it.
  std::ofstream(damaged, std::ios::binary) << "slh." << std::string(stream.begin(), stream.end());
  r = Run({"check", damaged});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "spftool: " + damaged + ": its joints are damaged: a chunk's checksum does not match\n");
}

}  // namespace
